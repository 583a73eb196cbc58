/*
 * Builds one radio button for each choice the caller passes and reports the checked one by its
 * index in that list. ExecuteChoice runs the dialog and reads Chosen only after OK.
 */
#include "etikettantalldlg.h"

#include "core/ui/dialogbuttons.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TEtikettAntallDlg::TEtikettAntallDlg(QWidget* parent, const char* name, const QString& caption,
                                     const QList<std::pair<const char*, QString>>& choices, int chosen)
    : TGenericDlgForm(parent)
{
    setObjectName(QLatin1String(name));
    setWindowTitle(caption);
    auto* layout = new QVBoxLayout(this);
    auto* valg = new QGroupBox(QStringLiteral("Oppgi hvilket antall du ønsker å skrive ut"), this);
    valg->setObjectName(QStringLiteral("rgAntall"));
    auto* v = new QVBoxLayout(valg);
    for (const auto& [component, text] : choices) {
        auto* rb = new QRadioButton(text, this);
        rb->setObjectName(QLatin1String(component));
        // The layout moves the button into the group box, where the buttons become siblings and so
        // exclude one another.
        v->addWidget(rb);
        Choices.append(rb);
    }
    // An index out of range, such as -1, checks nothing; Chosen then answers 0 until the user
    // picks a button.
    if (chosen >= 0 && chosen < Choices.size())
        Choices[chosen]->setChecked(true);
    layout->addWidget(valg);
    // Sets btnOK and btnCancel, so it must come before the connects below.
    layout->addLayout(ostrel::ui::OkCancelButtons(this, btnOK, btnCancel, true));
    connect(btnOK, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrOk); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrCancel); });
}

int TEtikettAntallDlg::Chosen() const
{
    for (int i = 0; i < Choices.size(); ++i)
        if (Choices[i]->isChecked())
            return i;
    return 0;
}

std::optional<int> TEtikettAntallDlg::ExecuteChoice()
{
    if (ShowModal() != TModalResult::mrOk)
        return std::nullopt;
    return Chosen();
}
