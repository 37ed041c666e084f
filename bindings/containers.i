// Hot container arguments: SWIG's own vector conversion costs about 9 ns a float, so these fill the
// vector straight from any Python sequence.
%fragment("of_sequence_to_vector", "header") {
template <class T, class Convert>
static bool ofSequenceToVector(PyObject* input, std::vector<T>& out, const char* function, const char* element,
                               Convert convert) {
    PyObject* seq = PySequence_Fast(input, "");
    if (!seq) {
        PyErr_Format(PyExc_TypeError, "%s: expected a sequence of %s", function, element);
        return false;
    }
    Py_ssize_t n = PySequence_Fast_GET_SIZE(seq);
    PyObject** items = PySequence_Fast_ITEMS(seq);
    out.resize(static_cast<size_t>(n));
    for (Py_ssize_t i = 0; i < n; ++i) {
        if (!convert(items[i], out[static_cast<size_t>(i)])) {
            Py_DECREF(seq);
            PyErr_Format(PyExc_TypeError, "%s: item %zd is not a %s", function, i, element);
            return false;
        }
    }
    Py_DECREF(seq);
    return true;
}
}

%typemap(in, fragment="of_sequence_to_vector") const std::vector<unsigned int>& (std::vector<unsigned int> temp) {
    if (!ofSequenceToVector(
            $input, temp, "$symname", "non-negative int", [](PyObject* o, unsigned int& v) {
                unsigned long value = PyLong_Check(o) ? PyLong_AsUnsignedLong(o) : static_cast<unsigned long>(-1);
                if (PyErr_Occurred() || value > 0xffffffffUL) return PyErr_Clear(), false;
                v = static_cast<unsigned int>(value);
                return true;
            })) SWIG_fail;
    $1 = &temp;
}

// Vectors and colours come as wrapped objects, as the toolkit's own calls take them.
%define OF_OBJECT_SEQUENCE(TYPE)
%typemap(in, fragment="of_sequence_to_vector") const std::vector<TYPE>& (std::vector<TYPE> temp) {
    if (!ofSequenceToVector($input, temp, "$symname", #TYPE, [](PyObject* o, TYPE& v) {
            void* p = nullptr;
            if (!SWIG_IsOK(SWIG_ConvertPtr(o, &p, $descriptor(TYPE*), 0)) || !p) return false;
            v = *static_cast<TYPE*>(p);
            return true;
        })) SWIG_fail;
    $1 = &temp;
}
%enddef
OF_OBJECT_SEQUENCE(ofVec3f)
OF_OBJECT_SEQUENCE(ofColor)
