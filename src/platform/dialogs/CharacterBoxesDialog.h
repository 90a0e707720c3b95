// 文字枠の設定: the pitch (0.1 mm) and the number of the character boxes of a text.
#pragma once

#include <QDialog>

#include <functional>
#include <optional>

class QDoubleSpinBox;
class QSpinBox;

namespace tw::platform {

class Prompts;

class CharacterBoxesDialog : public QDialog {
    Q_OBJECT
public:
    // The help page of 文字枠, shown by ヘルプ.
    static constexpr int HelpContext = 77;

    // Pitch 0 means no boxes; count 0 means as many as the text needs, from the first.
    CharacterBoxesDialog(int pitchTenths, int boxCount, int maxPitchTenths, int maxBoxCount, QWidget* parent = nullptr);

    int pitchTenths() const;
    int boxCount() const;

    QDoubleSpinBox* pitchBox() const { return m_pitch; }
    QSpinBox* countBox() const { return m_count; }

signals:
    // ヘルプ: the window that opened the dialog shows the page, with the dialog as its opener.
    void helpRequested(int context);

private:
    void enableCount();

    QDoubleSpinBox* m_pitch = nullptr;
    QSpinBox* m_count = nullptr;
};

// The pitch (0.1 mm) and the number of character boxes.
struct CharacterBoxes {
    int pitchTenths = 0;
    int boxCount = 0;
};

// Asks for the boxes in 文字枠の設定 through `prompts`, starting from `current`, up to `largest`;
// ヘルプ calls `showHelp` (if any) with the dialog as the opener. Nothing when the user cancels.
std::optional<CharacterBoxes> askCharacterBoxes(Prompts& prompts, CharacterBoxes current, CharacterBoxes largest,
                                                const std::function<void(int context, QWidget* opener)>& showHelp,
                                                QWidget* parent = nullptr);

} // namespace tw::platform
