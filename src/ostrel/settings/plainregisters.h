// The plain register frames of the settings window: a list and the fields of the chosen row
// over one table each, stated in plainregisters.cpp. Frames with rules of their own have
// files of their own.
#pragma once

#include "core/ui/registerframe.h"

class TfraLand : public TfraRegister {
    Q_OBJECT
public:
    explicit TfraLand(QWidget* parent = nullptr);
};

class TfraProfil : public TfraRegister {
    Q_OBJECT
public:
    explicit TfraProfil(QWidget* parent = nullptr);
};

class TfraFraktOgGebyr : public TfraRegister {
    Q_OBJECT
public:
    explicit TfraFraktOgGebyr(QWidget* parent = nullptr);
};

class TfraMarked : public TfraRegister {
    Q_OBJECT
public:
    explicit TfraMarked(QWidget* parent = nullptr);
};

class TfraSesong : public TfraRegister {
    Q_OBJECT
public:
    explicit TfraSesong(QWidget* parent = nullptr);
};

class TfraButikKonsept : public TfraRegister {
    Q_OBJECT
public:
    explicit TfraButikKonsept(QWidget* parent = nullptr);
};

class TfraPrisrolle : public TfraRegister {
    Q_OBJECT
public:
    explicit TfraPrisrolle(QWidget* parent = nullptr);
};

class TfraTransportoer : public TfraRegister {
    Q_OBJECT
public:
    explicit TfraTransportoer(QWidget* parent = nullptr);
};

class TfraVarestil : public TfraRegister {
    Q_OBJECT
public:
    explicit TfraVarestil(QWidget* parent = nullptr);
};

class TfraSalgskanal : public TfraRegister {
    Q_OBJECT
public:
    explicit TfraSalgskanal(QWidget* parent = nullptr);
};

class TfraBank : public TfraRegister {
    Q_OBJECT
public:
    explicit TfraBank(QWidget* parent = nullptr);
};

class TfraVareForpakningType : public TfraRegister {
    Q_OBJECT
public:
    explicit TfraVareForpakningType(QWidget* parent = nullptr);
};
