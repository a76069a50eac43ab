#pragma once

// The trainer's support routines: processes by executable name, a
// block-wise file copy, a file's embedded version, the connection state,
// starting a file, downloading a URL into a file and the temporary folder.
// They keep no state of their own (the shared HTTP client belongs to the
// trainer) and report failure by their result; only kopirujsoubor raises.

#include "httpclient.h"

#include <QByteArrayView>
#include <QString>

#include <stdexcept>

// The I/O error of kopirujsoubor; the message is the error's text ("File not
// found", "Disk full", "I/O error 5", ...).
class EInOutError : public std::runtime_error
{
public:
    EInOutError(int errorCode, const QString &message);
    int ErrorCode;
};

// Called before a download that must come from the server, not from a copy
// kept of an earlier answer (the online tab's catalogue). The trainer keeps
// no such copies (every request asks the server): it clears nothing.
void vymazcacheurl();
// True when some running process has the executable `nazev`.
bool procesbezi(const QString &nazev);
// Ends every process with the executable `nazev` at once; true when the last
// attempt succeeded, false when none matched. Does not wait for them to end.
bool ukoncitproces(const QString &nazev);
// Copies `zdroj` to `cil` in blocks of 8194 bytes, letting the window handle
// its events between blocks. `cil` is replaced only when the copy is whole: a
// source that shrinks during the copy raises "Read beyond end of file".
// Throws EInOutError.
void kopirujsoubor(const QString &zdroj, const QString &cil);
// The version embedded in the file as "%d.%02d.%02d.%02d", "" when the file
// has none or cannot be read.
QString verzesouboru(const QString &soubor);
// The machine's connection state.
bool jeinternet();
// Starts `soubor` (a program, or any file through the desktop's default
// action) with `parametry`; `slozka` is the folder a relative name is taken
// from. Reports nothing.
void spust(const QString &soubor, const QString &parametry, const QString &slozka);
// Downloads `url` into the file `cil` through sharedHttpClient; true when the
// whole file arrived within `meze` (a file's bounds unless told otherwise).
bool stahnisoubor(const QString &url, const QString &cil,
    const platform::HttpClient::Bounds &meze = platform::HttpClient::fileBounds);
// The temporary folder for downloads, with a trailing "/": private to the
// user (only the user may enter it), "mopik/temp" in the user's cache folder,
// else a folder of this run's own with a name nobody can guess; "" when no
// such folder can be made.
QString tempslozka();

// The HTTP client of the user-interface thread, with the request timeout.
// Other threads make their own platform::HttpClient.
platform::HttpClient &sharedHttpClient();

// The rules underneath, exposed for their tests.

// Whether a process whose executable is `executable` (a path or a bare name)
// counts as `name`: the part after the last "/" or the whole text equals the
// name, folding only the ASCII letters a to z.
bool processNameMatches(const QString &executable, const QString &name);
// The four parts in the version text form: 2.0.0.2 gives "2.00.00.02".
QString formatFileVersion(quint16 major, quint16 minor, quint16 release, quint16 build);
// The version of the first well-formed marker "MOPIK_FILE_VERSION=a.b.c.d" in
// `data` (each part up to 65535), formatted; "" when there is none.
QString versionFromMarker(QByteArrayView data);
