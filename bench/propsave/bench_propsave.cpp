// Saving and reading back a form of 200 line edits through the form saver
// (bounds and text of every edit, the form's own bounds; plain and
// compressed file), against writing and reading the same keys straight
// through QSettings' INI format in the same run, with zlib over the same
// bytes for the compressed file.

#include "PropSaveMain.h"
#include "qtbenchmain.h"
#include "vform.h"

#include <QFile>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>

#include <zlib.h>

#include <array>

namespace {

constexpr int controlCount = 200;

struct Form
{
    TForm form;
    QList<QLineEdit *> edits;
    TPropSaveMain *saver = new TPropSaveMain(&form);

    Form()
    {
        form.setObjectName("Main");
        QStringList names;
        for (int i = 0; i < controlCount; ++i) {
            auto *edit = new QLineEdit(QStringLiteral("value %1").arg(i), &form);
            edit->setObjectName(QStringLiteral("Edit%1").arg(i));
            edit->setGeometry(10, 10 + i * 25, 200, 22);
            edits.append(edit);
            names.append(edit->objectName());
        }
        saver->CtrlPosition()->Components = names;
        saver->StdCtrl()->Components = names;
    }
};

QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

std::array<int, 4> edges(const QRect &r)
{
    return { r.left(), r.left() + r.width(), r.top(), r.top() + r.height() };
}

const char *const edgeNames[] = { "Left", "Right", "Top", "Bottom" };

void PropSaveMain(benchmark::State &state, bool compress)
{
    Form form;
    const QString path = folder().filePath(compress ? "form.ini.compress" : "form.ini");
    for (auto _ : state) {
        {
            TPropSaveFile file;
            file.SetCompressFile(compress);
            file.LoadFile(path);
            form.saver->SetPropSaveFile(&file);
            form.saver->SaveProperties();
            if (!file.SaveFileSilent())
                state.SkipWithError("write failed");
            file.SetDisableAll(true);
        }
        TPropSaveFile file;
        file.SetCompressFile(compress);
        file.LoadFile(path);
        form.saver->SetPropSaveFile(&file);
        form.saver->ReadProperties();
        file.SetDisableAll(true);
    }
}

void PropSaveMainPlain(benchmark::State &state)
{
    PropSaveMain(state, false);
}

void PropSaveMainCompressed(benchmark::State &state)
{
    PropSaveMain(state, true);
}

// The same keys written and read straight through QSettings' INI format.
void writeWithQSettings(const Form &form, const QString &path)
{
    QSettings settings(path, QSettings::IniFormat);
    settings.clear();
    const auto formEdges = edges(form.form.frameGeometry());
    settings.setValue("Main_XY/WinMinMax", 0);
    for (int k = 0; k < 4; ++k)
        settings.setValue(QStringLiteral("Main_XY/") + edgeNames[k], formEdges[k]);
    for (QLineEdit *edit : form.edits) {
        const QString key = "Main." + edit->objectName();
        const auto e = edges(edit->geometry());
        for (int k = 0; k < 4; ++k)
            settings.setValue(key + "_XY/" + edgeNames[k], e[k]);
        settings.setValue(key + "/Text", edit->text());
    }
    settings.sync();
}

void readWithQSettings(Form &form, const QString &path)
{
    QSettings settings(path, QSettings::IniFormat);
    for (QLineEdit *edit : form.edits) {
        const QString key = "Main." + edit->objectName();
        std::array<int, 4> e {};
        for (int k = 0; k < 4; ++k)
            e[k] = settings.value(key + "_XY/" + edgeNames[k]).toInt();
        edit->setGeometry(e[0], e[2], e[1] - e[0], e[3] - e[2]);
        edit->setText(settings.value(key + "/Text").toString());
    }
}

void QSettingsBaseline(benchmark::State &state)
{
    Form form;
    const QString path = folder().filePath("qsettings.ini");
    for (auto _ : state) {
        writeWithQSettings(form, path);
        readWithQSettings(form, path);
    }
}

// The same, with the bytes QSettings writes also deflated into one zlib
// stream at the default level, as the compressed form is kept, and inflated
// again before they are read: QSettings plus the least a compressed file
// adds. The bytes are the same at every round; they are taken once, before
// the measuring, so that no extra read of the file is counted.
void QSettingsCompressedBaseline(benchmark::State &state)
{
    Form form;
    const QString path = folder().filePath("qsettings-z.ini");
    writeWithQSettings(form, path);
    QFile written(path);
    if (!written.open(QIODevice::ReadOnly)) {
        state.SkipWithError("read failed");
        return;
    }
    const QByteArray text = written.readAll();
    QByteArray packed(qsizetype(compressBound(uLong(text.size()))), Qt::Uninitialized);
    QByteArray unpacked(text.size(), Qt::Uninitialized);
    for (auto _ : state) {
        writeWithQSettings(form, path);
        uLongf packedSize = uLongf(packed.size());
        compress2(reinterpret_cast<Bytef *>(packed.data()), &packedSize,
            reinterpret_cast<const Bytef *>(text.constData()), uLong(text.size()),
            Z_DEFAULT_COMPRESSION);
        uLongf unpackedSize = uLongf(unpacked.size());
        if (uncompress(reinterpret_cast<Bytef *>(unpacked.data()), &unpackedSize,
                reinterpret_cast<const Bytef *>(packed.constData()), packedSize)
            != Z_OK) {
            state.SkipWithError("inflate failed");
            return;
        }
        benchmark::DoNotOptimize(unpacked.data());
        readWithQSettings(form, path);
    }
}

MOPIK_BENCH_RATIO(PropSaveMainPlain, QSettingsBaseline, Cpu);
MOPIK_BENCH_RATIO(PropSaveMainCompressed, QSettingsCompressedBaseline, Cpu);

} // namespace

BENCHMARK(QSettingsBaseline)->Unit(benchmark::kMillisecond);
BENCHMARK(PropSaveMainPlain)->Unit(benchmark::kMillisecond);
BENCHMARK(PropSaveMainCompressed)->Unit(benchmark::kMillisecond);
BENCHMARK(QSettingsCompressedBaseline)->Unit(benchmark::kMillisecond);

MOPIK_QT_BENCHMARK_MAIN()
