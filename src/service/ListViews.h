#pragma once

class QComboBox;
class QCompleter;

// Gives a combo box a plain list view as its drop-down, so that the form's style sheet reaches
// the rows of the list. Its rows are measured once for all (they are single lines).
void usePlainListView(QComboBox* box);
// Gives a completer's pop-up list the look of the drop-down lists, rows measured once as there.
void styleCompleterPopup(QCompleter* completer);
