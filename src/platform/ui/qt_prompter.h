#pragma once
// The prompter that production code uses: real Qt dialogs.

#include "platform/ui/prompter.h"

namespace korva::ui {

// The prompter that shows real Qt dialogs. Captions and button texts follow
// the language dispatcher.
class QtPrompter final : public Prompter {
public:
    Button message(const MessageRequest &request, QWidget *parent) override;
    QString saveFileName(const SaveFileRequest &request, QWidget *parent) override;
    bool print(QPrinter &printer, const PrintRequest &request, QWidget *parent) override;
    int execModal(QDialog &dialog) override;
};

}  // namespace korva::ui
