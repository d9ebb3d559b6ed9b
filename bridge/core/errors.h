// Import-time errors: every failure while a module or type is set up becomes an ImportError with a code,
// chained to the error that caused it.
#pragma once

#include "bridge/py_compat.h"

// Import-time error codes, one per step that can fail.
enum PyShInitCode : int {
    PyShInit_AddVersion = -1001,
    PyShInit_AddSubmodule = -1002,
    PyShInit_CreateModule = -1003,
    PyShInit_AddVersionType = -1004,
    PyShInit_CommonWrappers = -1005,
    PyShInit_RootModule = -1006,
    PyShInit_StartRuntime = -1007,
    PyShInit_LinkLifekeep = -1008,
    PyShInit_LinkGraphixIntrospex = -1009,
    PyShInit_CreateEnum = -1013,
    PyShInit_AddType = -1014,
    PyShInit_ReadyType = -1015,
    PyShInit_HostMarker = -1016,
    PyShInit_AdditionalIfcsMarker = -1017,
    PyShInit_ImplicitIfcsMarker = -1018,
    PyShInit_AddThreshold = -1019,
    PyShInit_AddMember = -1020,
    PyShInit_CastableMarker = -1021,
    PyShInit_PackageAttrs = -1022,
};

// Raises `exception_type` with the formatted message, the pending error becoming its cause and context.
// A pending error is required.
void PyShlErr_ChainFormat(PyObject* exception_type, const char* format, ...);

// Each raises ImportError, chained when an error is pending.
void PyShlErr_ModulePyInitError(const char* module, int code);
void PyShlErr_ModuleInitializationInternalError(int code, const char* module);
void PyShlErr_ModuleInitializationInternalError(int code, const char* module, const char* name);
void PyShlErr_TypeInitializationInternalError(int code, const char* type);
void PyShlErr_TypeInitializationInternalError(int code, const char* first, const char* second);
void PyShlErr_DependencyImportError(const char* module);
void PyShlErr_UnableToImportModule(const char* module);
void PyShlErr_UnableToImportType(PyObject* type_name, const char* module);
void PyShlErr_CapsuleImportError(const char* capsule);
