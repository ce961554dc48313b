#pragma once

#include <QString>

#include <functional>

class QPushButton;
class QToolButton;
class QWidget;

// The buttons beside the editors' captions that open a law text in the web browser.
namespace LawButtons {

using TOpenUrl = std::function<void(const QString& url)>;

// A button that opens `url`; named "btn" + `name`.
QPushButton* Make(const QString& name, const QString& caption, const QString& url, const TOpenUrl& open,
                  QWidget* parent);
// A button for a GDPR page (path on the GDPR text site).
QPushButton* Gdpr(const QString& name, const QString& caption, const QString& path, const TOpenUrl& open,
                  QWidget* parent);

// The split button "Art. 6" of the legal bases with its menu of laws.
QToolButton* MakeArt6Menu(const QString& name, const TOpenUrl& open, QWidget* parent);

} // namespace LawButtons
