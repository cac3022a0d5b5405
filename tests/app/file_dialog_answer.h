#pragma once
// Answers an open or save dialog as the user does: the name typed into its name
// field, then accepted.

#include <QFileDialog>
#include <QLineEdit>
#include <QMetaObject>
#include <QString>

inline void AnswerFileDialog(QFileDialog* dialog, const QString& fileName)
{
    if (auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        edit->setText(fileName);
    else
        dialog->selectFile(fileName);
    QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);
}
