#pragma once

#include <QString>

#include "form/edithistory.h"
#include "form/form.h"

// A project as a document: its inputs, their edit history, the file it
// belongs to, and whether it holds edits not saved. The window maps its
// widgets onto it; tests drive it without any. A file that cannot be read
// or written throws (project::ReadError, project::SaveError) and leaves the
// document as it was.
class ProjectDocument {
public:
    using Recorded = form::EditHistory::Recorded;

    // What follows the document's history: the window's undo stack.
    class Listener {
    public:
        virtual void recorded(const QString& text, int mergeKey, Recorded how) = 0;
        // No steps, nothing unsaved.
        virtual void restarted() = 0;
        // What the form holds now is what the file holds.
        virtual void saved() = 0;

    protected:
        ~Listener() = default;
    };

    explicit ProjectDocument(char decimalSeparator);
    ProjectDocument(const ProjectDocument&) = delete;
    ProjectDocument& operator=(const ProjectDocument&) = delete;

    void setListener(Listener* listener) { listener_ = listener; }

    form::Form& form() { return form_; }
    const form::Form& form() const { return form_; }
    form::EditHistory& history() { return history_; }

    // "plant" -> "plant.ini"; a name already ending in ".ini" (any case)
    // stays.
    static QString withIniSuffix(const QString& fileName);

    // The project file opened or saved last; empty for a new project.
    const QString& file() const { return file_; }
    // "Kalmeno — plant.ini", with a star while there are edits not saved.
    QString title() const;
    // Edits since the last open, save or new, recorded as steps or not.
    bool hasUnsavedChanges() const { return history_.hasUnsavedChanges(); }

    // Records what changed in the form since the last step (see
    // form::EditHistory::record).
    Recorded record(const QString& text, int mergeKey = form::EditHistory::kNoMerge);

    // Reads `file` into the form; it becomes the project's file, with no
    // history and first among the recent projects. Returns what the user
    // must hear about the file (keys missing from a file cut short), or an
    // empty text.
    QString open(const QString& file);
    // Throws what open() would for a file that is no project, touching
    // nothing: a drop is refused before the question about unsaved edits.
    void checkProject(const QString& file) const;
    // Reads `copy` (the content of `file` from before an interrupted save)
    // into the form for `file`: the change from the project before is its
    // first step, so it counts as not saved until the user saves it. Returns
    // what open() returns.
    QString openCopy(const QString& file, const QString& copy);
    // Writes the form into the project's file, which it must have.
    void save();
    // Writes the form into `file`, which the project then belongs to.
    void saveAs(const QString& file);
    // The start state of a new project, without a file or a history.
    void create(char decimalSeparator);
    // `inputs` as a new project without a file: the change from the project
    // before is its first step, named `text`, so it counts as not saved.
    void adopt(const form::Form& inputs, const QString& text);

private:
    void restart();

    form::Form form_;
    form::EditHistory history_;
    QString file_;
    Listener* listener_ = nullptr;
};
