#pragma once

#include <QByteArray>
#include <QtGlobal>

// GLib reads the home and XDG folders once per process, so GIO (the trash) would keep the first
// test's home after a later test made its own. GLib keeps a call for its own tests that sets them
// again; this one hands it the folders of the TestHome now in force.
extern "C" void g_set_user_dirs(const char *first_dir_type, ...);

inline void glibFollowsTestHome()
{
    const QByteArray home = qgetenv("HOME"), data = qgetenv("XDG_DATA_HOME"), config = qgetenv("XDG_CONFIG_HOME"),
                     cache = qgetenv("XDG_CACHE_HOME"), runtime = qgetenv("XDG_RUNTIME_DIR");
    g_set_user_dirs("HOME", home.constData(), "XDG_DATA_HOME", data.constData(), "XDG_CONFIG_HOME", config.constData(),
        "XDG_CACHE_HOME", cache.constData(), "XDG_RUNTIME_DIR", runtime.constData(),
        static_cast<const char *>(nullptr));
}
