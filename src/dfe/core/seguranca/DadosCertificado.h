#pragma once

#include <QDateTime>
#include <QString>
#include <memory>
#include <vector>

namespace pellurix::dfe {

// One certificate as the fiscal code sees it. Setting the subject derives the holder's name and CNPJ;
// setting the issuer derives the certifying authority.
class TDadosCertificado {
public:
    QString NumeroSerie;
    QString ThumbPrint;
    QString CNPJ;
    QDateTime DataVenc;
    QDateTime DataInicioValidade;
    int Tipo = 0; // 0 not determined, 1 key held in software, 2 key held in hardware
    QString DERBase64;

    const QString& SubjectName() const { return m_subjectName; }
    void setSubjectName(const QString& nome);
    const QString& RazaoSocial() const { return m_razaoSocial; }
    const QString& IssuerName() const { return m_issuerName; }
    void setIssuerName(const QString& nome);
    const QString& CertificadoraNome() const { return m_certificadoraNome; }

    // Empties every field except ThumbPrint and DataInicioValidade, which the libraries always fill.
    void Clear();

private:
    QString m_subjectName;
    QString m_razaoSocial;
    QString m_issuerName;
    QString m_certificadoraNome;
};

class TListaCertificados {
public:
    TDadosCertificado& New();
    void Add(std::unique_ptr<TDadosCertificado> dados);
    TDadosCertificado& GetItem(int indice) const { return *m_itens.at(size_t(indice)); }
    int Count() const { return int(m_itens.size()); }
    void Clear() { m_itens.clear(); }

private:
    std::vector<std::unique_ptr<TDadosCertificado>> m_itens;
};

} // namespace pellurix::dfe
