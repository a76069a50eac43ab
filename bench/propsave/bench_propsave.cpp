// Saving and reading back a form of 200 line edits through the form saver
// (bounds and text of every edit, the form's own bounds; plain and
// compressed file), against writing and reading the same keys straight
// through QSettings' INI format in the same run.

#include "PropSaveMain.h"
#include "qtbenchmain.h"
#include "vform.h"

#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>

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

// The same keys written and read without the savers.
void QSettingsBaseline(benchmark::State &state)
{
    Form form;
    const QString path = folder().filePath("qsettings.ini");
    const auto edges = [](const QRect &r) {
        return std::array<int, 4> { r.left(), r.left() + r.width(), r.top(), r.top() + r.height() };
    };
    static const char *const names[] = { "Left", "Right", "Top", "Bottom" };
    for (auto _ : state) {
        {
            QSettings settings(path, QSettings::IniFormat);
            settings.clear();
            const auto formEdges = edges(form.form.frameGeometry());
            settings.setValue("Main_XY/WinMinMax", 0);
            for (int k = 0; k < 4; ++k)
                settings.setValue(QStringLiteral("Main_XY/") + names[k], formEdges[k]);
            for (QLineEdit *edit : form.edits) {
                const QString key = "Main." + edit->objectName();
                const auto e = edges(edit->geometry());
                for (int k = 0; k < 4; ++k)
                    settings.setValue(key + "_XY/" + names[k], e[k]);
                settings.setValue(key + "/Text", edit->text());
            }
            settings.sync();
        }
        QSettings settings(path, QSettings::IniFormat);
        for (QLineEdit *edit : form.edits) {
            const QString key = "Main." + edit->objectName();
            std::array<int, 4> e {};
            for (int k = 0; k < 4; ++k)
                e[k] = settings.value(key + "_XY/" + names[k]).toInt();
            edit->setGeometry(e[0], e[2], e[1] - e[0], e[3] - e[2]);
            edit->setText(settings.value(key + "/Text").toString());
        }
    }
}

MOPIK_BENCH_RATIO(PropSaveMainPlain, QSettingsBaseline, Cpu);
MOPIK_BENCH_RATIO(PropSaveMainCompressed, QSettingsBaseline, Cpu);

} // namespace

BENCHMARK(QSettingsBaseline)->Unit(benchmark::kMillisecond);
BENCHMARK(PropSaveMainPlain)->Unit(benchmark::kMillisecond);
BENCHMARK(PropSaveMainCompressed)->Unit(benchmark::kMillisecond);

MOPIK_QT_BENCHMARK_MAIN()
