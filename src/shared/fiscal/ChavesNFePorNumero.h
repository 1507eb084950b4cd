#pragma once

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

// The access key of an authorised NF-e found by its number among the stored XML files, for documents whose
// table row lost or never had its key. The files searched are those under the program's "NFe\Log20" folder and
// its branch folders whose names have the form "<44-digit key>-nfe.xml" and carry the issuing branch's CNPJ;
// a file counts only when its protocol says "Autorizado o uso da NF-e" in production (tpAmb 1).
namespace pellurix {

class ChavesNFePorNumero {
public:
    // Lists the candidate files once (nothing is read yet): the NF-e of the CNPJ (digits) under the folder.
    ChavesNFePorNumero(const QString& pastaNFeLog20, const QString& cnpjEmitente);
    // The program's NFe\Log20 and the branch's CNPJ (CONFIG EMPRESA-CGC of that branch).
    static ChavesNFePorNumero daFilial(int filial);

    // The key of the first authorised file of that number written from the emission day to three days
    // later; when none, of one written within the period. Empty when neither has it.
    QString chave(const QDate& emissao, const QString& numero, const QDate& inicioPeriodo, const QDate& fimPeriodo);

    // The same file's key and path (both empty when none).
    struct Achada {
        QString chave;
        QString caminho;
    };
    Achada arquivo(const QDate& emissao, const QString& numero, const QDate& inicioPeriodo, const QDate& fimPeriodo);

private:
    struct Arquivo {
        QString caminho;
        QDate gravacao;
    };
    struct Conteudo {
        QString numero; // nNF without leading zeros; empty when the file is not an authorised production NF-e
        QString chave;
    };
    Achada procura(const QDate& de, const QDate& ate, const QString& numero);
    const Conteudo& conteudo(const QString& caminho);

    QList<Arquivo> m_arquivos; // by write date
    QHash<QString, Conteudo> m_lidos;
};

// The key as above among the branch's stored NF-e (daFilial); dates as "dd/mm/yyyy".
void Localiza_Chave_NFe_Por_Numero(const QString& dataEmissao, const QString& numero, const QString& inicioPeriodo,
    QString& chave, const QString& fimPeriodo, int filial);

} // namespace pellurix
