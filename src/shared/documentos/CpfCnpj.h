#pragma once

#include <QString>
#include <QStringView>

// CPF (natural person, 11 digits) and CNPJ (legal entity, 14 digits): check digits, punctuation and
// masks; CEP masks and the e-mail check.
namespace pellurix {

// Check digits of bare texts (no punctuation): false for a wrong length or a wrong character. Since July
// 2026 a CNPJ's first twelve positions may also be capital letters (valued as their code minus 48); its
// two check digits stay digits.
bool cpfValido(QStringView onzeDigitos);
bool cnpjValido(QStringView quatorzeCaracteres);
// The 14 characters of an alphanumeric CNPJ (letters upper-cased, punctuation dropped) when the text is one
// with at least one letter; empty otherwise (a numeric CNPJ is read by its digits, as always).
QString caracteresCNPJAlfanumerico(const QString& texto);
// The alphanumeric CNPJ check under the name the fiscal-document core uses: the same as cnpjValido.
bool cnpjAlfanumericoValido(QStringView quatorzeCaracteres);
// "12345678901" -> "123.456.789-01"; "11222333000181" -> "11.222.333/0001-81" (the digits as given).
QString pontuarCPF(const QString& onzeDigitos);
QString pontuarCNPJ(const QString& quatorzeDigitos);

// The checker of the register screens: writing Texto punctuates 11 digits as a CPF and 14 characters as
// a CNPJ; Valida checks the check digits and, when ExibirMensagem is set, tells the user what is wrong.
class TChecaCPF_CNPJ {
public:
    QString Texto() const { return m_texto; }
    void setTexto(const QString& texto);
    bool ExibirMensagem() const { return m_exibirMensagem; }
    void setExibirMensagem(bool exibir) { m_exibirMensagem = exibir; }

    bool Valida() const;

private:
    bool ValidaCPF() const;
    bool ValidaCNPJ() const;

    QString m_texto = QStringLiteral("123.456.789-01");
    bool m_exibirMensagem = true;
};

// The two checkers the main form owns for the whole run.
TChecaCPF_CNPJ& ChecadorCPF_CNPJ();
TChecaCPF_CNPJ& ChecadorCPF_CNPJ_Cliente();

// "" for a blank text, "J" for exactly 14 digits or an alphanumeric CNPJ, "F" otherwise.
QString Tipo_Pessoa(const QString& cpfCnpj);
// The digits punctuated as CPF (11) or CNPJ (14); other counts give the bare digits.
QString Formata_CPF_CNPJ(const QString& texto);
// Up to 11 characters: a CPF zero-padded to 11; longer: a CNPJ zero-padded (and cut) to 14.
QString Mascara_CNPJ_CPF(const QString& texto);
// Mode 0: the digits zero-padded to 11 (person "F") or 14; mode 1: punctuated; other modes: empty.
QString Formata_CNPJ_CPF_Modo(const QString& texto, int modo);
// Bank return files: type "01" CPF from the last 11 characters, "02" CNPJ from the last 14.
QString Extrai_CPF_CNPJ_TipoInscricao(const QString& tipoInscricao, const QString& texto);
// Edit masks of the documents: the CNPJ's twelve first positions take digits or letters (upper-cased).
inline QString Mascara_Edicao_CPF()
{
    return QStringLiteral("999.999.999-99");
}
inline QString Mascara_Edicao_CNPJ()
{
    return QStringLiteral(">aa.aaa.aaa/aaaa-99");
}
// "99999-999" from the digits zero-padded to 8; empty for a blank text.
QString Mascara_CEP(const QString& texto);
bool Valida_Email(const QString& email);

} // namespace pellurix
