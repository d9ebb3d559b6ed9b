// The static value callback tables handed to managed code at start-up; they live for the whole process.
#pragma once
#include "bridge/abi/value_tables.h"

extern const pexalo::abi::PyReadCallbacks m_py_read_callbacks;
extern const pexalo::abi::PyWriteCallbacks m_py_write_callbacks;
extern const pexalo::abi::PyBufferCallbacks m_py_buffer_callbacks;
extern const pexalo::abi::PyTpoApiCallbacks m_py_tpo_api_callbacks;
