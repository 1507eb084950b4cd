/*
 * Gives a line edit the input rules of the system's forms: permitted characters, a filter, letter
 * case and masks. Each typed character passes through keyPressEvent, which refuses it or hands
 * QLineEdit the character to insert; the filter functions at the end have the shape in which
 * m_filtro is called. Mascara_Para_Qt translates a mask from the system's notation before it is
 * set, and textoSistema gives the content back with blanks in the empty positions.
 */
#include "shared/dialogos/EditRegras.h"

#include "shared/forms/MascaraCampo.h"

#include <QKeyEvent>

namespace pellurix {

TEditRegras::TEditRegras(QWidget* pai)
    : QLineEdit(pai)
{
}

void TEditRegras::definirMascara(const QString& mascaraSistema)
{
    Definir_Mascara(this, Mascara_Para_Qt(mascaraSistema));
}

QString TEditRegras::textoSistema() const
{
    if (inputMask().isEmpty())
        return text();
    // Empty positions read as blanks ("  /  /    "), whatever character shows them.
    const QString mascara = inputMask();
    const qsizetype separador = mascara.lastIndexOf(QLatin1Char(';'));
    const QChar branco = separador >= 0 && separador + 1 < mascara.size() ? mascara[separador + 1] : QLatin1Char(' ');
    // displayText() keeps the empty positions, which text() leaves out under a mask: a blank date
    // reads "  /  /    " and not "//".
    QString texto = displayText();
    if (branco != QLatin1Char(' '))
        texto.replace(branco, QLatin1Char(' '));
    return texto;
}

void TEditRegras::keyPressEvent(QKeyEvent* evento)
{
    const QString texto = evento->text();
    const bool caractere
        = texto.size() == 1 && texto[0].isPrint() && !(evento->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (!caractere || evento->key() == Qt::Key_Backspace) {
        QLineEdit::keyPressEvent(evento);
        return;
    }
    QChar c = texto[0];
    // Tests the character as typed, before the filter and the case change: with a filter turning
    // '.' into ',', the list must hold '.' for that key to work.
    if (m_restringe && !m_permitidos.contains(c)) {
        evento->accept();
        return;
    }
    if (m_filtro) {
        c = m_filtro(c, this->text());
        if (c.isNull()) {
            evento->accept();
            return;
        }
    }
    if (m_caixa == CaixaEdit::Maiusculas)
        c = c.toUpper();
    else if (m_caixa == CaixaEdit::Minusculas)
        c = c.toLower();
    if (c == texto[0]) {
        QLineEdit::keyPressEvent(evento);
        return;
    }
    // QLineEdit inserts the event's own text, so a changed character needs a new event. The key
    // code is the upper-case character, as Qt numbers its Latin-1 keys: 'a' gives 0x41, Qt::Key_A.
    QKeyEvent trocado(evento->type(), c.toUpper().unicode() < 0x100 ? int(c.toUpper().unicode()) : int(Qt::Key_unknown),
        evento->modifiers(), QString(c), evento->isAutoRepeat());
    QLineEdit::keyPressEvent(&trocado);
    // The copy was handled in place of evento, so its outcome must be passed back.
    evento->setAccepted(trocado.isAccepted());
}

QString Mascara_Para_Qt(const QString& mascaraSistema)
{
    if (mascaraSistema.trimmed().isEmpty())
        return {};
    const QStringList partes = mascaraSistema.split(QLatin1Char(';'));
    const QString mascara = partes.value(0);
    // The third field is the blank character and the second is ignored: "!99/99/0000;1;_" becomes
    // "00/00/9999;_".
    const QChar branco = partes.size() > 2 && !partes[2].isEmpty() ? partes[2][0] : QLatin1Char(' ');
    static const QString especiaisQt = QStringLiteral("AaNnXx90DdHhBb#><!\\{}[]");
    QString qt;
    for (qsizetype i = 0; i < mascara.size(); ++i) {
        const QChar c = mascara[i];
        switch (c.unicode()) {
        case '\\':
            if (i + 1 < mascara.size()) {
                qt += QLatin1Char('\\');
                qt += mascara[++i];
            }
            break;
        case '!':
            break; // blanks-first flag of the system's masks: no Qt equivalent needed
        case '<':
            // The pair "<>" ends case conversion, which Qt writes as '!'.
            if (i + 1 < mascara.size() && mascara[i + 1] == QLatin1Char('>')) {
                qt += QLatin1Char('!');
                ++i;
            } else {
                qt += QLatin1Char('<');
            }
            break;
        case '>':
            qt += QLatin1Char('>');
            break;
        // The two digit codes swap: '0' is a required digit here and '9' an optional one, and Qt
        // has them the other way round.
        case '0':
            qt += QLatin1Char('9');
            break;
        case '9':
            qt += QLatin1Char('0');
            break;
        case '#':
            qt += QLatin1Char('#');
            break;
        case 'L':
            qt += QLatin1Char('A');
            break;
        case 'l':
            qt += QLatin1Char('a');
            break;
        case 'A':
            qt += QLatin1Char('N');
            break;
        case 'a':
            qt += QLatin1Char('n');
            break;
        case 'C':
            qt += QLatin1Char('X');
            break;
        case 'c':
            qt += QLatin1Char('x');
            break;
        case '_':
            qt += QLatin1Char(' ');
            break;
        default:
            // A literal that Qt would read as a mask code, such as 'D' or 'H', needs the
            // backslash.
            if (especiaisQt.contains(c))
                qt += QLatin1Char('\\');
            qt += c;
        }
    }
    return qt + QLatin1Char(';') + branco;
}

QChar Ponto_Como_Virgula(QChar caractere, const QString&)
{
    return caractere == QLatin1Char('.') ? QChar(QLatin1Char(',')) : caractere;
}

// A null QChar makes keyPressEvent refuse the key. After "12,5" both '.' and ',' are refused, and
// a sign passes only into an empty text.
QChar Filtro_Caractere_Valor(QChar caractere, const QString& atual)
{
    if (caractere == QLatin1Char('.') || caractere == QLatin1Char(',')) {
        return atual.contains(QLatin1Char(',')) ? QChar() : QLatin1Char(',');
    }
    if (caractere == QLatin1Char('-') || caractere == QLatin1Char('+'))
        return atual.isEmpty() ? caractere : QChar();
    // isDigit() also accepts digits of other scripts; the limit leaves 0 to 9.
    if (caractere.isDigit() && caractere.unicode() < 0x80)
        return caractere;
    if (caractere == QLatin1Char(' '))
        return caractere;
    return QChar();
}

} // namespace pellurix
