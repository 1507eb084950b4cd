/*
 * Holds certificate records and derives the holder's name, the holder's CNPJ or CPF and the
 * authority's name from the subject and issuer texts. A changed subject overwrites CNPJ, so a
 * value from another source must be assigned after setSubjectName.
 */
#include "dfe/core/seguranca/DadosCertificado.h"

#include "dfe/core/texto/ChaveAcesso.h"
#include "shared/documentos/CpfCnpj.h"
#include "shared/texto/Texto.h"

namespace pellurix::dfe {

namespace {
// The text after "CN=" (or -1 when the name has none).
qsizetype inicioCN(const QString& nome)
{
    const qsizetype cn = nome.indexOf(QLatin1String("CN="));
    return cn < 0 ? -1 : cn + 3;
}
} // namespace

// "CN=EMPRESA LTDA:12345678000195, OU=X" gives the name "EMPRESA LTDA" and CNPJ 12345678000195.
// Without a colon the name runs to the comma or the end, and CNPJ stays empty.
void TDadosCertificado::setSubjectName(const QString& nome)
{
    if (nome == m_subjectName)
        return;
    m_subjectName = nome;
    m_razaoSocial.clear();
    CNPJ.clear();
    const qsizetype inicio = inicioCN(nome);
    if (inicio < 0)
        return;
    const qsizetype doisPontos = nome.indexOf(QLatin1Char(':'), inicio);
    if (doisPontos >= 0) {
        m_razaoSocial = nome.mid(inicio, doisPontos - inicio);
        // Holders write "NAME:CNPJ" (digits, or letters and digits in the alphanumeric CNPJ); a candidate that
        // is neither a CNPJ nor a CPF is dropped.
        const QString candidato = DocumentoSemMascara(nome.mid(doisPontos + 1, 14));
        if ((candidato.size() == 14 && cnpjValido(candidato)) || (candidato.size() == 11 && cpfValido(candidato)))
            CNPJ = candidato;
        return;
    }
    const qsizetype virgula = nome.indexOf(QLatin1Char(','), inicio);
    m_razaoSocial = virgula >= 0 ? nome.mid(inicio, virgula - inicio) : nome.mid(inicio);
}

void TDadosCertificado::setIssuerName(const QString& nome)
{
    if (nome == m_issuerName)
        return;
    m_issuerName = nome;
    m_certificadoraNome.clear();
    const qsizetype inicio = inicioCN(nome);
    if (inicio < 0)
        return;
    // "CN=AC EXEMPLO RFB v5, OU=X" is cut before "RFB", and trimming the blank leaves "AC
    // EXEMPLO".
    qsizetype fim = nome.indexOf(QLatin1String("RFB"), inicio);
    if (fim < 0)
        fim = nome.indexOf(QLatin1Char(','), inicio);
    m_certificadoraNome = (fim >= 0 ? nome.mid(inicio, fim - inicio) : nome.mid(inicio)).trimmed();
}

void TDadosCertificado::Clear()
{
    NumeroSerie.clear();
    CNPJ.clear();
    DataVenc = {};
    Tipo = 0;
    DERBase64.clear();
    // Cleared along with the derived values; otherwise setting the same subject again would return
    // early and leave them empty.
    m_subjectName.clear();
    m_razaoSocial.clear();
    m_issuerName.clear();
    m_certificadoraNome.clear();
}

// The reference stays valid as the list grows, since each record has its own allocation, and ends
// with Clear.
TDadosCertificado& TListaCertificados::New()
{
    m_itens.push_back(std::make_unique<TDadosCertificado>());
    return *m_itens.back();
}

// Must not be null, because GetItem dereferences the entry.
void TListaCertificados::Add(std::unique_ptr<TDadosCertificado> dados)
{
    m_itens.push_back(std::move(dados));
}

} // namespace pellurix::dfe
