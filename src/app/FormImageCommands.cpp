#include "app/FormImageCommands.h"

#include "app/Session.h"
#include "formimage/FormImageState.h"
#include "platform/Prompts.h"
#include "platform/image/ImageFile.h"
#include "platform/image/ImageSave.h"

#include <QApplication>
#include <QFileInfo>

namespace tw::app {

namespace {

void tell(Session& session, const QString& text)
{
    session.prompts().beep();
    session.prompts().message({text, QStringLiteral("原稿画像を開く"), platform::PromptIcon::Warning,
                               platform::PromptButtons::Ok});
}

class BusyPointer {
public:
    BusyPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyPointer() { QApplication::restoreOverrideCursor(); }
};

} // namespace

bool OpenFormImageFile(Session& session, const QString& path)
{
    if (path.right(3).compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0) {
        tell(session, QStringLiteral("PDFファイルからの取り込みには、まだ対応していません。"));
        return false;
    }
    BusyPointer busy;
    const std::optional<image::LoadedImage> loaded = image::loadImage(path);
    if (!loaded) {
        tell(session, QFileInfo::exists(path) ? QStringLiteral("このファイルはロードできません。")
                                              : QStringLiteral("ファイルが見つかりません。"));
        return false;
    }
    const QString store = formimage::storeFilePath(session.tempFolder);
    if (session.tempFolder.isEmpty() || !image::saveBmp(store, loaded->image, loaded->dpi)) {
        tell(session, QStringLiteral("原稿画像を一時フォルダに書き込めませんでした。"));
        return false;
    }
    session.formImage.path = store;
    session.formImage.present = true;
    if (session.hooks.resetScrollValues)
        session.hooks.resetScrollValues();
    if (session.hooks.applyPageSetup)
        session.hooks.applyPageSetup();
    session.commands.enableFormImageCommands();
    session.formImage.dirty = false;
    session.redrawPage();
    return true;
}

} // namespace tw::app
