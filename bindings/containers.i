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

// The vector classes' own sequence arguments (the copy constructor's "other", the slices' "v"),
// from a wrapped vector as it is or from any sequence, item by item as one such value converts:
// SWIG's own conversion reads as many items as __len__ claims, whether or not they are there.
// Named, so they win over the typemaps the vector template brings.
%define OF_VALUE_SEQUENCE(TYPE)
%typemap(in, fragment="of_sequence_to_vector", fragment="of_value_items")
    const std::vector<TYPE>& other (std::vector<TYPE> temp), const std::vector<TYPE>& v (std::vector<TYPE> temp) {
    void* wrapped = nullptr;
    if (SWIG_IsOK(SWIG_ConvertPtr($input, &wrapped, $1_descriptor, 0)) && wrapped) {
        $1 = reinterpret_cast<$1_ltype>(wrapped);
    } else {
        if (!ofSequenceToVector($input, temp, "$symname", #TYPE,
                                 [](PyObject* o, TYPE& v) { return ofItemToValue(o, v); })) SWIG_fail;
        $1 = &temp;
    }
}
%typemap(freearg) const std::vector<TYPE>& other, const std::vector<TYPE>& v "";
%typemap(typecheck, precedence=SWIG_TYPECHECK_VECTOR) const std::vector<TYPE>& other, const std::vector<TYPE>& v {
    void* wrapped = nullptr;
    $1 = (SWIG_IsOK(SWIG_ConvertPtr($input, &wrapped, $1_descriptor, SWIG_POINTER_NO_NULL)) || PySequence_Check($input)) ? 1 : 0;
}
%enddef
%fragment("of_value_items", "header", fragment=SWIG_AsVal_frag(int), fragment=SWIG_AsVal_frag(float),
          fragment=SWIG_AsPtr_frag(std::string)) {
static bool ofItemToValue(PyObject* o, int& v) { return SWIG_IsOK(SWIG_AsVal_int(o, &v)) || (PyErr_Clear(), false); }
static bool ofItemToValue(PyObject* o, float& v) { return SWIG_IsOK(SWIG_AsVal_float(o, &v)) || (PyErr_Clear(), false); }
static bool ofItemToValue(PyObject* o, std::string& v) {
    std::string* p = nullptr;
    int code = SWIG_AsPtr_std_string(o, &p);
    if (!SWIG_IsOK(code) || !p) return PyErr_Clear(), false;
    v = *p;
    if (SWIG_IsNewObj(code)) delete p;
    return true;
}
}
OF_VALUE_SEQUENCE(int)
OF_VALUE_SEQUENCE(float)
OF_VALUE_SEQUENCE(std::string)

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
