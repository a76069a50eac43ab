#pragma once

// A shared library that only a rare task needs (unpacking an archive,
// checking an update's signature), opened at its first use rather than at
// the program's start, so that every start does not load and relocate it
// and the libraries it pulls in. It stays open for the rest of the run.

#include <QString>

namespace platform {

class OnDemandLibrary
{
public:
    // `fileName` is the library's file name as the dynamic loader finds it
    // (its soname, "libzip.so.4").
    explicit OnDemandLibrary(const char *fileName);
    OnDemandLibrary(const OnDemandLibrary &) = delete;
    OnDemandLibrary &operator=(const OnDemandLibrary &) = delete;

    // True once the library and every routine asked for so far were found.
    bool isLoaded() const { return m_error.isEmpty(); }
    // Why the library or a routine of it cannot be used.
    const QString &errorString() const { return m_error; }

    // Sets `function` to the library's routine `name`; nullptr, and the
    // library counts as not loaded, when it has no such routine.
    template <typename Function> void resolve(Function *&function, const char *name)
    {
        function = reinterpret_cast<Function *>(address(name));
    }

private:
    void *address(const char *name);

    void *m_handle = nullptr;
    QString m_error;
};

} // namespace platform
