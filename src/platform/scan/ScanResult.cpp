/*
 * Maps each scan status to the Japanese sentence shown to the user, with ScanResult::message as a
 * shortcut that looks at the status alone and leaves `detail` out.
 */
#include "platform/scan/ScanResult.h"

namespace tw::scan {

QString scanStatusText(ScanStatus status)
{
    // The switch has no default, so compilers that check enum switches can warn when a new status
    // lacks a sentence.
    switch (status) {
    case ScanStatus::Ok:
    case ScanStatus::Cancelled: return {};
    case ScanStatus::NoDevice:
    case ScanStatus::DeviceNotFound: return QStringLiteral("スキャナが見つかりません。");
    case ScanStatus::DeviceBusy: return QStringLiteral("スキャナは使用中です。");
    case ScanStatus::AccessDenied: return QStringLiteral("スキャナを使う権限がありません。");
    case ScanStatus::ConnectionLost: return QStringLiteral("スキャナとの通信が切れました。");
    case ScanStatus::Jammed: return QStringLiteral("紙が詰まりました。");
    case ScanStatus::NoDocument: return QStringLiteral("原稿がセットされていません。");
    case ScanStatus::CoverOpen: return QStringLiteral("スキャナのカバーが開いています。");
    case ScanStatus::PageShort: return QStringLiteral("原稿の読み取りが途中で終わりました。");
    case ScanStatus::NoImage: return QStringLiteral("スキャナから画像が届きませんでした。");
    case ScanStatus::OutOfMemory: return QStringLiteral("メモリが足りません。");
    case ScanStatus::UnsupportedData: return QStringLiteral("スキャナの画像の形式に対応していません。");
    case ScanStatus::DeviceError: return QStringLiteral("スキャナでエラーが発生しました。");
    }
    // Reached only by a value outside the enumerators, which then reads as a general device error.
    return QStringLiteral("スキャナでエラーが発生しました。");
}

QString ScanResult::message() const { return scanStatusText(status); }

} // namespace tw::scan
