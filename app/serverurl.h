#pragma once

// Where the maker's web server lies. Every request of the trainer goes to one
// base URL; the main program sets it from the key `url` of the section
// "server" in "mopik.ini", and the bundled demo server on loopback is the
// default.

#include <QString>
#include <QUrl>

QString defaultMakerBaseUrl();
QString makerBaseUrl();
// A trailing "/" of `base` is dropped; an empty base restores the default.
void setMakerBaseUrl(const QString &base);
// "<base>/data/mopik/<path>".
QUrl makerUrl(const QString &pathUnderDataMopik);
