#pragma once
// The embedded interpreter holder and shared handles to Python objects.
//
// All calls come from the thread that first started the interpreter. Every operation that reaches
// the interpreter takes its lock on entry and gives it back on return (nested operations take it
// once), so threads a script starts run between any two operations. Interpreter errors are never
// thrown: the operation that met one logs it, clears it and answers with a handle holding no object.
#include <memory>
#include <string>

struct _object;  // the interpreter's PyObject, kept out of this header

class ofxPythonObject;

// Anything that converts into a handle.
class ofxPythonObjectLike {
public:
    virtual ~ofxPythonObjectLike() = default;
    virtual operator ofxPythonObject() const = 0;
};

// Names an attribute of an object; reading it is left to the conversion.
class ofxPythonAttrValue;

// A shared handle. Three states: empty (as constructed), holding no object (the result of a failed
// operation) or holding an object, which may be None. Copies share the object; the reference is
// given back when the last copy goes, while a started interpreter holder exists.
class ofxPythonObject {
public:
    ofxPythonObject() = default;

    // Takes over a new reference; a null one logs the failure and yields a handle holding no object.
    static ofxPythonObject makeOwned(_object* object);
    // A handle holding None.
    static ofxPythonObject noneObject();

    // True for a held object other than None; no truth test is made, so 0 and "" count.
    bool isTruthy() const;
    // The call operations use the held object untested: ask isTruthy first.
    ofxPythonObject callNoArgs() const;
    ofxPythonObject callMethodNoArgs(const std::string& name) const;
    // The same calls for a caller with no use for the result: it is given back inside the call's
    // own take of the lock, which spares a take of its own.
    void callNoArgsAndDrop() const;
    void callMethodNoArgsAndDrop(const std::string& name) const;
    ofxPythonAttrValue attribute(const std::string& name) const;

private:
    friend class ofxPython;
    friend class ofxPythonAttrValue;
    _object* object() const;

    struct Reference;
    std::shared_ptr<Reference> reference;
};

class ofxPythonAttrValue : public ofxPythonObjectLike {
public:
    ofxPythonAttrValue(const ofxPythonObject& target, const std::string& name);
    operator ofxPythonObject() const override;

private:
    ofxPythonObject target;
    std::string name;
};

// The interpreter holder. The first holder started in the process starts the interpreter; when the
// last started holder is destroyed it stops the script's threads and shuts the interpreter down.
class ofxPython {
public:
    ofxPython() = default;
    ofxPython(const ofxPython&) = delete;
    ofxPython& operator=(const ofxPython&) = delete;
    ~ofxPython();

    // Gives the count of started holders; ends with resetGlobals.
    int startInterpreter();
    // Fresh globals holding only "__builtins__", after a full garbage collection.
    void resetGlobals();
    // Executes the data-folder file's text in the globals; a missing file runs nothing.
    void runScriptFile(const std::string& name);
    ofxPythonObject lookupGlobal(const std::string& name);

private:
    bool started = false;
    ofxPythonObject globals;
};
