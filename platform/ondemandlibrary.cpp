/*
 * Opens a shared library with dlopen at construction and looks up its routines by name with dlsym,
 * keeping the first failure as a translated message.
 */
#include "ondemandlibrary.h"

#include <QCoreApplication>

#include <dlfcn.h>

namespace platform {

OnDemandLibrary::OnDemandLibrary(const char *fileName)
    : m_handle(::dlopen(fileName, RTLD_NOW | RTLD_LOCAL))
{
    if (!m_handle)
        m_error = QCoreApplication::translate("ondemandlibrary", "Cannot load the library %1: %2")
                      .arg(QString::fromLocal8Bit(fileName), QString::fromLocal8Bit(::dlerror()));
}

void *OnDemandLibrary::address(const char *name)
{
    if (!m_handle)
        return nullptr;
    void *const found = ::dlsym(m_handle, name);
    // Only the first error is kept, so an earlier failure stays reported.
    if (!found && m_error.isEmpty())
        m_error = QCoreApplication::translate("ondemandlibrary", "The library has no routine %1.")
                      .arg(QLatin1String(name));
    return found;
}

} // namespace platform
