// _openframeworks_extra, written against the C API: a second generated module would share the
// generator's runtime tables with the first one and run its code.
#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include "ofBindings.h"

// Py_NewRef takes a strong reference of its own, which the destructor drops; per the header, the
// caller already holds the interpreter lock here.
CallBack::CallBack(PyObject* callable) : callable(Py_NewRef(callable)) {}

// The last owner may be on any thread, so the interpreter lock is taken before the reference is
// dropped.
CallBack::~CallBack() {
    PyGILState_STATE state = PyGILState_Ensure();
    Py_DECREF(callable);
    PyGILState_Release(state);
}

void CallBack::call() {
    PyGILState_STATE state = PyGILState_Ensure();
    PyObject* result = PyObject_CallNoArgs(callable);
    if (result) {
        Py_DECREF(result);
    } else {
        // PyErr_WriteUnraisable reports the pending error with the callable as context and clears
        // it, so the thread leaves with no error set.
        PyErr_WriteUnraisable(callable);
    }
    PyGILState_Release(state);
}

namespace {
// PyType_GenericNew zero-fills instances, so holder stays nullptr until __init__ succeeds.
struct CallBackObject {
    PyObject_HEAD
    CallBack* holder;
};

int callBackInit(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"callable", nullptr};
    PyObject* callable;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O:CallBack", const_cast<char**>(keywords), &callable)) return -1;
    if (!PyCallable_Check(callable)) {
        PyErr_Format(PyExc_TypeError, "CallBack() argument must be callable, not %.200s", Py_TYPE(callable)->tp_name);
        return -1;
    }
    CallBackObject* object = reinterpret_cast<CallBackObject*>(self);
    // __init__ may run again on the same object: the old holder is freed and replaced. On the
    // first run it is nullptr, which delete ignores.
    delete object->holder;
    object->holder = new CallBack(callable);
    return 0;
}

// Instances of a type made by PyType_FromSpec hold a reference to it, dropped here after the
// memory is freed.
void callBackDealloc(PyObject* self) {
    PyTypeObject* type = Py_TYPE(self);
    delete reinterpret_cast<CallBackObject*>(self)->holder;
    type->tp_free(self);
    Py_DECREF(type);
}

PyType_Slot callBackSlots[] = {
    {Py_tp_doc, const_cast<char*>("CallBack(callable): holds a callable for the toolkit to call back.")},
    {Py_tp_init, reinterpret_cast<void*>(callBackInit)},
    {Py_tp_dealloc, reinterpret_cast<void*>(callBackDealloc)},
    {Py_tp_new, reinterpret_cast<void*>(PyType_GenericNew)},
    {0, nullptr},
};

PyType_Spec callBackSpec = {"_openframeworks_extra.CallBack", sizeof(CallBackObject), 0, Py_TPFLAGS_DEFAULT,
                            callBackSlots};

// m_size -1: the module keeps its state in globals such as callBackType.
PyModuleDef extraModule = {PyModuleDef_HEAD_INIT, "_openframeworks_extra", nullptr, -1, nullptr,
                           nullptr, nullptr, nullptr, nullptr};

PyTypeObject* callBackType = nullptr;
}  // namespace

CallBack* ofCallBackFromPython(PyObject* object) {
    // PyObject_TypeCheck also accepts subclasses, and before the module is imported nothing
    // matches. The holder may still be nullptr when __init__ never succeeded.
    if (!callBackType || !PyObject_TypeCheck(object, callBackType)) return nullptr;
    return reinterpret_cast<CallBackObject*>(object)->holder;
}

PyMODINIT_FUNC PyInit__openframeworks_extra(void) {
    PyObject* module = PyModule_Create(&extraModule);
    if (!module) return nullptr;
    PyObject* type = PyType_FromSpec(&callBackSpec);
    if (!type || PyModule_AddObjectRef(module, "CallBack", type) < 0) {
        Py_XDECREF(type);
        Py_DECREF(module);
        return nullptr;
    }
    callBackType = reinterpret_cast<PyTypeObject*>(type);
    Py_DECREF(type);  // the module keeps it
    return module;
}
