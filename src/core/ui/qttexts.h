// Qt's own texts in Norwegian Bokmål: standard buttons, the edit menus of text fields, spin
// boxes, message boxes, file dialogs, tabs and scroll bars. Debian's Qt translations are
// loaded when they carry Bokmål (qtbase_nb); the texts users meet in this system's windows
// are kept here as well, since Qt 6.4 ships no Bokmål catalogue.
#pragma once

#include <QTranslator>

class TQtTextsNb : public QTranslator {
public:
    using QTranslator::QTranslator;
    QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                      int n = -1) const override;
    bool isEmpty() const override { return false; }
};

// Installs the Norwegian texts of Qt in the application, makes Bokmål the default locale and
// has file dialogs be Qt's own, which speak these texts (once; later calls do nothing).
// Returns whether Debian's catalogue qtbase_nb was found and loaded as well.
bool InstallNorwegianQtTexts();
