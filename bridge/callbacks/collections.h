// Callbacks through which managed code reads and edits Python lists, sequences and iterables, and reads the
// UTF-16 units of a str, during the managed call that received them. Elements cross as object values.
#pragma once

#include "bridge/abi/builtin_tables.h"
#include "bridge/py_compat.h"

// Keeps `item` (a reference it takes over) alive until the next item fetched for managed code on this thread,
// releasing the one kept before.
void fn_keep_fetched_item(PyObject* item);

extern "C" {

int32_t fn_clbk_iter_next(PyObject* iterator, PyObject** item, VariantArg* value);

int32_t fn_clbk_ucol_list_length(PyObject* list);
int64_t fn_clbk_ucol_list_longlength(PyObject* list);
int32_t fn_clbk_ucol_remove_at(PyObject* list, int32_t index);
int32_t fn_clbk_ucol_clear(PyObject* list);
int32_t fn_clbk_ucol_sequence_length(PyObject* sequence);
int64_t fn_clbk_ucol_sequence_longlength(PyObject* sequence);
PyObject* fn_clbk_ucol_get_enumerator(PyObject* iterable);
int32_t fn_clbk_ucol_object_length(PyObject* object);
PyObject** fn_clbk_ucol_create_fast_list(int32_t count, PyObject** list);
PyObject** fn_clbk_ucol_create_fast_longlist(int64_t count, PyObject** list);
int32_t fn_clbk_ucol_get_unicode_bytes(PyObject* str, PyObject** owner, int32_t* count,
                                       const char16_t** units);

int32_t fn_clbk_olist_get_item(PyObject* list, int32_t index, VariantArg* value);
int32_t fn_clbk_olist_set_item(PyObject* list, int32_t index, PyObject* item);
int32_t fn_clbk_olist_add(PyObject* list, PyObject* item);
int32_t fn_clbk_olist_insert(PyObject* list, int32_t index, PyObject* item);
int32_t fn_clbk_olist_remove(PyObject* list, PyObject* item);
int32_t fn_clbk_olist_contains(PyObject* list, PyObject* item);
int32_t fn_clbk_olist_index_of(PyObject* list, PyObject* item);
void fn_clbk_olist_set_fast_item(PyObject** items, int32_t index, PyObject* item);
PyObject* fn_clbk_olist_write_clr_ilist(void* handle);
PyObject* fn_clbk_olist_write_clr_arrlist(void* handle);
PyObject* fn_clbk_olist_write_clr_array(void* handle);

int32_t fn_clbk_oseq_get_item(PyObject* sequence, int32_t index, VariantArg* value);
int32_t fn_clbk_oseq_contains(PyObject* sequence, PyObject* item);
int32_t fn_clbk_oseq_index_of(PyObject* sequence, PyObject* item);

} // extern "C"
