#pragma once

#include "nfe/emission/HospedeEmissaoNFe.h"
#include "shared/core/Decimal.h"
#include "testsupport/AmbienteTeste.h"
#include "testsupport/sefaz/SefazTeste.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>
#include <memory>

// A saved NF as the save leaves it in the sale tables (VEN_BASIC, VEN_NF, VEN_ITENS, VEN_PLANO), written
// by the test, and the installation an emission needs: the company's settings, its certificate in the
// store and the official schemas in the program folder.
namespace pellurix::nfe::teste {

Decimal d(const char* texto);
// The text of the n-th <nome> element of the document (counting from 0).
QString tag(const QString& xml, const QString& nome, int vez = 0);
// Every text of the <nome> elements, in order.
QStringList tags(const QString& xml, const QString& nome);
// The element names inside the first <grupo>...</grupo> of the document, in order (the wrapper included).
QString elementos(const QString& xml, const QString& grupo);

// A file of the installation by the path the program stores, empty when it cannot be read.
QString lerArquivo(const QString& caminho);
// The NF-e mails sent by the program's SMTP client to the test peer listening on that port.
void mailPeloServidorTeste(int porta);

struct ItemTeste {
    QString produto = QStringLiteral("P1");
    QString cfop = QStringLiteral("5,102");
    QString situacao = QStringLiteral("000"); // origin + CST
    QString csosn = QStringLiteral("102");
    Decimal qtde = Decimal(1);
    Decimal unitario = Decimal(10);
    Decimal total; // qtde × unitario when empty
    Decimal liquido; // total when empty
    Decimal aliquotaICMS;
    Decimal reducao;
    Decimal aliquotaFCP;
    Decimal aliquotaIPI;
    QString cstIPI;
    QString cstPisCofins = QStringLiteral("07");
    Decimal aliqPis, aliqCofins, vPis, vCofins;
    QString barras;
    QString ncm = QStringLiteral("61091000");
};

struct PlanoTeste {
    int plano = 1;
    Decimal valor;
    QDate vencimento;
};

struct NFTeste {
    qint64 chave = 0;
    QMap<QString, QVariant> basic; // VEN_BASIC columns over the defaults
    QMap<QString, QVariant> nf; // VEN_NF columns over the defaults
    QList<ItemTeste> itens;
    QList<PlanoTeste> planos; // none: one cash plan of the net total
};

class EmissaoNFeTeste : public BancoTeste {
protected:
    void SetUp() override;
    void TearDown() override;

    // A product of the store (UN, not flagged to send its barcode unless told).
    static void produto(
        const QString& codigo, const QString& nome, bool enviarBarras = false, const QString& barras = {});
    static void config(const QString& chave, const QString& valor, int filial = 1);
    // Writes the NF; answers its key.
    qint64 gravar(NFTeste& nf);
    // The NF filled, generated and signed; empty text after a failed step.
    QString preencherEAssinar(qint64 chave, EnvioNF& envio);
    // Writes the NF, fills and signs it; the signed XML (a failure is the test's).
    QString emitir(NFTeste& nf);
    // xmllint's verdict against PL_009_V4 and PL_010 (empty when both accept).
    static QString esquemas(const QString& xml);
    // The separate script's verdict on the key's check digit and the totals (empty when they add up).
    static QString confere(const QString& xml);
};

// The same installation in São Paulo sending to the tax-authority double, with the portrait DANFE linked and
// a sleeper that does not wait.
class EnvioNFeTeste : public EmissaoNFeTeste {
protected:
    void SetUp() override;
    void TearDown() override;
    // A fresh host on a fresh send page for the NF.
    HospedeEmissaoNFe& novoHospede(qint64 chave);
    // The NF filled, its XML generated, signed and validated on the current host: true when all answered "OK".
    bool prepararEnvio(qint64 chave);

    std::unique_ptr<pellurix::teste::SefazTeste> sefaz;
    EnvioNF envio;
    std::unique_ptr<HospedeEmissaoNFe> hospede;
    QList<int> esperas; // the waits the steps asked for
    QStringList telas; // the print screens opened (their XML files)
};

} // namespace pellurix::nfe::teste
