#pragma once

#include "testsupport/AmbienteTeste.h"

#include <QString>
#include "testsupport/Literais.h"

// NF rows of the tests' own: a VEN_BASIC document of type "NF" with its VEN_NF row, and the NF-e folders of
// the installation.
namespace pellurix::nfe {

using ::pellurix::teste::t;

struct NFTeste {
    qint64 chave = 0;
    int numero = 0;
    int filial = 1;
    QString status;
    QString chaveNFe;
    QString nome = QStringLiteral("CLIENTE TESTE");
    QString documento;
    QString emissao = QStringLiteral("2026-12-14");
    QString operacao = QStringLiteral("S");
};

inline NFTeste nf(qint64 chave, int numero, int filial, const QString& status, const QString& chaveNFe,
    const QString& nome, const QString& documento = {}, const QString& emissao = QStringLiteral("2026-12-14"))
{
    NFTeste n;
    n.chave = chave;
    n.numero = numero;
    n.filial = filial;
    n.status = status;
    n.chaveNFe = chaveNFe;
    n.nome = nome;
    n.documento = documento;
    n.emissao = emissao;
    return n;
}

class BaseEmissaoNF : public BancoTeste {
protected:
    void SetUp() override;
    void inserirNF(const NFTeste& nf);
    // An open or settled receivable of the document.
    void inserirDuplicata(qint64 chave, const QString& numero, const QString& situacao, const QString& valor = QStringLiteral("10.00"));
    // A file named <key>-nfe.xml (or the given text) in the branch folder.
    QString gravarXml(int filial, const QString& nome, const QString& texto);
    int contar(const QString& sql);
    QString valor(const QString& sql);
};

} // namespace pellurix::nfe
