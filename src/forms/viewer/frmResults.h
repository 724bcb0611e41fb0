#pragma once

#include "forms/shared/Form.h"
#include "sound/WavePlayer.h"

#include <array>
#include <memory>

class ClickLabel;
class LineWidget;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class SoundSpot;

// The joke viewer: one joke in full, steps to the previous and next joke of the listing.
class frmResults : public Form {
    Q_OBJECT
public:
    explicit frmResults(QWidget* parent = nullptr);

    QLabel* Label2;
    QLineEdit* tLexi;
    QLabel* Label1;
    QLineEdit* tTitlos;
    QGroupBox* fDetails;
    QPlainTextEdit* rText;
    QFrame* Frame1;
    SoundSpot* soundSpot; // holds imgSound and lineSound
    ClickLabel* imgSound;
    std::array<LineWidget*, 2> lineSound;
    ClickLabel* imgPrint;
    ClickLabel* imgEmail;
    QPushButton* cmdPrevious;
    QPushButton* cmdNext;
    QPushButton* cmdOK;
    std::unique_ptr<WavePlayer> MMSound = newWavePlayer();

    qint16 iSound = 0;

    void cmdPrevious_Click();
    void cmdNext_Click();
    void cmdOK_Click();
    void imgSound_Click();
    void imgPrint_Click();
    void imgEmail_Click();

protected:
    void Form_Load() override;

private:
    void ShowRecord();
    void UpdateNavButtons();
    void Step(int delta);
};
