// Delegate: an object and one of its member functions, bound at compile time, callable and
// comparable. Observer and handler lists use it because they must recognise a delegate that is
// already listed (an equal object and member function) to add it once and remove it again.
//
// A delegate does not own its object; whoever adds one removes it before the object dies.
#pragma once

namespace Tamb {

template <class... Args>
class Delegate {
public:
    Delegate() = default;

    // Delegate<int>::Bind<&Observer::OnValue>(&observer)
    template <auto Method, class T>
    static Delegate Bind(T* object) {
        Delegate delegate;
        delegate.object_ = object;
        delegate.stub_ = &Stub<T, Method>;
        return delegate;
    }

    explicit operator bool() const { return stub_ != nullptr; }
    void operator()(Args... args) const {
        if (stub_ != nullptr) {
            stub_(object_, args...);
        }
    }
    const void* Object() const { return object_; }

    friend bool operator==(const Delegate& a, const Delegate& b) {
        return a.object_ == b.object_ && a.stub_ == b.stub_;
    }
    friend bool operator!=(const Delegate& a, const Delegate& b) { return !(a == b); }

private:
    using StubFunction = void (*)(void*, Args...);

    template <class T, auto Method>
    static void Stub(void* object, Args... args) {
        (static_cast<T*>(object)->*Method)(args...);
    }

    void* object_ = nullptr;
    StubFunction stub_ = nullptr;
};

}  // namespace Tamb
