#pragma once

class QLineEdit;

// How strongly the placeholder of `edit` stands out from the empty field, as drawn, compared with
// the same text typed into it: about 1 when both are drawn alike, 0 when the placeholder does not
// show at all. The edit's text and placeholder are put back afterwards, without signals.
double placeholderStrength(QLineEdit* edit);
