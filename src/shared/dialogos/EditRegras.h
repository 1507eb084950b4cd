#pragma once

#include <QLineEdit>
#include <functional>

// The typing rules of the input dialogs' edits, in one place so that the user's keys and the scripted
// keys of tests go through the same code.
namespace pellurix {

// Case the edit turns typed letters to.
enum class CaixaEdit { Normal, Maiusculas, Minusculas };

// An edit that applies, to each typed character: the allowed set (others are discarded; Backspace
// always passes), a filter of its own (which may replace or discard the character), and the case.
class TEditRegras : public QLineEdit {
    Q_OBJECT
public:
    explicit TEditRegras(QWidget* pai = nullptr);

    void definirCaixa(CaixaEdit caixa) { m_caixa = caixa; }
    void restringirA(const QString& permitidos)
    {
        m_restringe = true;
        m_permitidos = permitidos;
    }
    // Answers the character to insert, or a null QChar to discard it.
    void definirFiltro(std::function<QChar(QChar, const QString& atual)> filtro) { m_filtro = std::move(filtro); }
    // Applies an edit mask written as the system writes them ("999.999.999-99", "!99/99/0000;1;_").
    void definirMascara(const QString& mascaraSistema);
    // The text as the system reads a masked edit: literals kept, empty positions as blanks.
    QString textoSistema() const;

protected:
    void keyPressEvent(QKeyEvent* evento) override;

private:
    CaixaEdit m_caixa = CaixaEdit::Normal;
    bool m_restringe = false;
    QString m_permitidos;
    std::function<QChar(QChar, const QString&)> m_filtro;
};

// The system's edit masks (0 digit, 9 optional digit, L letter, A alphanumeric, C any character,
// lower-case letters optional, > < case, \ literal, ";1;_" save-literals and blank) as a Qt input mask.
QString Mascara_Para_Qt(const QString& mascaraSistema);

// The amount dialog's rule for one typed character: "." and "," give the decimal separator "," once;
// "-" or "+" only first, in an empty text; digits and blanks pass; anything else is discarded.
QChar Filtro_Caractere_Valor(QChar caractere, const QString& atual);

// The money fields' rule: a typed point is the decimal separator "," (read as a thousands separator,
// "5.50" would be 550); everything else passes.
QChar Ponto_Como_Virgula(QChar caractere, const QString& atual);

} // namespace pellurix
