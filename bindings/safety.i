// Rules that keep every object a script holds valid, and every value reaching C++ one the C++
// side can take. Included before the containers and the toolkit's headers, so they see them all.

// Struct members are read and written through const references: a None assigned to a member of
// class or container type is then a null reference, which is a TypeError, not a copy from null.
%naturalvar;

// The toolkit's small value classes. A wrapper never points into memory that someone else owns:
// - a method returning a reference to its own object (normalize, lerp, +=, ...) gives back the
//   very wrapper it was called on, so chains on temporaries keep the temporary alive and in-place
//   operators keep Python's identity; any other reference comes back as a copy Python owns;
// - a member read as an attribute, or a named constant, is a copy: it cannot outlive its owner,
//   and changing it changes nothing shared.
%define OF_VALUE_CLASS(TYPE)
%typemap(out) TYPE& {
  void* selfPointer = nullptr;
  if (SWIG_IsOK(SWIG_ConvertPtr(self, &selfPointer, $descriptor(TYPE*), 0)) && selfPointer == $1) {
    $result = self;
    Py_INCREF(self);
  } else {
    $result = SWIG_NewPointerObj(new TYPE(*$1), $descriptor(TYPE*), SWIG_POINTER_OWN);
  }
}
%typemap(out) const TYPE& {
  $result = SWIG_NewPointerObj(new TYPE(*$1), $descriptor(TYPE*), SWIG_POINTER_OWN);
}
%typemap(varout) TYPE, const TYPE {
  $result = SWIG_NewPointerObj(new TYPE($1), $descriptor(TYPE*), SWIG_POINTER_OWN);
}
%enddef
OF_VALUE_CLASS(ofVec2f)
OF_VALUE_CLASS(ofVec3f)
OF_VALUE_CLASS(ofColor)

// SWIG's in-place operators disown the object and wrap the result as a new owner of the same
// memory: with the result being the same wrapper, the object keeps its one owner.
%define OF_IN_PLACE(OPERATOR)
%feature("del", "0") *::operator OPERATOR;
%feature("new", "0") *::operator OPERATOR;
%enddef
OF_IN_PLACE(+=)
OF_IN_PLACE(-=)
OF_IN_PLACE(*=)
OF_IN_PLACE(/=)

// An enum argument outside its enum would reach C++ as a value the enum does not have.
%define OF_ENUM(TYPE, LAST)
%typemap(in, fragment=SWIG_AsVal_frag(int)) TYPE (int number, int code) {
  code = SWIG_AsVal_int($input, &number);
  if (!SWIG_IsOK(code)) {
    SWIG_exception_fail(SWIG_ArgError(code), "in method '" "$symname" "', argument " "$argnum" " of type '" "$type" "'");
  }
  if (number < 0 || number > LAST) {
    PyErr_Format(PyExc_ValueError, "in method '$symname', argument $argnum: %d is outside '$type'", number);
    SWIG_fail;
  }
  $1 = static_cast<TYPE>( number );
}
%enddef
OF_ENUM(ofLogLevel, OF_LOG_SILENT)
OF_ENUM(ofBlendMode, OF_BLENDMODE_SCREEN)
OF_ENUM(ofFillFlag, OF_FILLED)
OF_ENUM(ofPrimitiveMode, OF_PRIMITIVE_POINTS)
OF_ENUM(ofKeyEventArgs::Type, ofKeyEventArgs::Released)
OF_ENUM(ofMouseEventArgs::Type, ofMouseEventArgs::Dragged)

// The containers. Access to an element that is not there is an IndexError. Iterators into a
// vector outlive its storage once it grows or shrinks, so scripts get none: they iterate over a
// snapshot and change a vector by index, slice, append and pop.
%define OF_NOT_EMPTY(METHOD)
%exception std::vector::METHOD {
  if (arg1->empty()) SWIG_exception_fail(SWIG_IndexError, "$symname: the container is empty");
  $action
}
%enddef
OF_NOT_EMPTY(front)
OF_NOT_EMPTY(back)
OF_NOT_EMPTY(pop_back)
// The one index SWIG's range check cannot negate.
%typemap(check) std::vector<int>::difference_type, std::vector<float>::difference_type,
    std::vector<std::string>::difference_type {
  if ($1 < -PY_SSIZE_T_MAX) SWIG_exception_fail(SWIG_IndexError, "index out of range");
}
%ignore std::vector::iterator;
%ignore std::vector::begin;
%ignore std::vector::end;
%ignore std::vector::rbegin;
%ignore std::vector::rend;
%ignore std::vector::erase;
%ignore std::vector::insert;
%extend std::vector {
  %feature("python:slot", "tp_iter", functype="getiterfunc") __iter__;
  PyObject* __iter__() {
    PyObject* snapshot = swig::from(*$self);
    if (!snapshot) return nullptr;
    PyObject* iterator = PyObject_GetIter(snapshot);
    Py_DECREF(snapshot);
    return iterator;
  }
}
