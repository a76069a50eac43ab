#pragma once

// The picture window of the picture quiz: created hidden at start-up, shown
// beside the main window while a quiz picture is on screen.

#include <QWidget>

class TvImageZoom;

class Timagef : public QWidget
{
    Q_OBJECT

public:
    explicit Timagef(QWidget *parent = nullptr);

    // Shows a quiz picture: loads it, shows the window when hidden and fits
    // the picture into it.
    void ukazobrazek(const QString &path);

    void FormCreate();
    void FormShow();

    TvImageZoom *jvi = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
};

extern Timagef *imagef;
