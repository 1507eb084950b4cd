#pragma once

#include "shared/core/Decimal.h"

#include <QByteArray>
#include <QString>
#include <memory>

// Remote printing (QuoPrint): a remote installation started with "QUOPRINT" uploads the print file of a
// document (a PDF of a graphic layout, the printer's bytes of a text page) to the web base, where the
// store's printing service picks it up. Outside a remote installation nothing is uploaded.
namespace pellurix {

// One print job as it goes into QUO_IMPRESSAO.
struct ImpressoRemoto {
    QString cnpj; // digits, at most 14
    QString tipoDoc; // at most 20
    QString nrDoc; // at most 20
    QString cliente; // at most 60
    QString valor; // "#,##0.00"
    QString nomeArquivo; // the file's name, at most 300
    QByteArray arquivo;
};

// The web base of remote printing; the program installs the MySQL one, tests a double.
class BaseImpressaoRemota {
public:
    virtual ~BaseImpressaoRemota() = default;
    // Drops and opens the connection again; false with the driver's text in `erro`.
    virtual bool conectar(QString& erro) = 0;
    // This firm's jobs (CNPJ, digits) of earlier days are removed (a failure is of no consequence).
    virtual void apagarAntigos(const QString& cnpj) = 0;
    virtual bool gravar(const ImpressoRemoto& impresso, QString& erro) = 0;
};
void definirBaseImpressaoRemota(std::unique_ptr<BaseImpressaoRemota> base);
// The MySQL web base of the installation (ConfigMySQL.Ini, section OpenMySQL50).
std::unique_ptr<BaseImpressaoRemota> Base_Impressao_Remota_MySQL();

// Uploads the file; true at once outside a remote installation. A connection failure asks whether to try
// five more times ("Tentar Novamente") or to give up ("Cancelar": false); closing that box goes on. After
// the upload the local file is removed. Failures are told to the user and answer false.
bool Envia_Impressao_Remota(const QString& sCNPJ, const QString& sTipoDoc, const QString& sNumeroDoc,
    const Decimal& dValor, const QString& sArquivo, const QString& sCliente);

// The print form's upload before its normal output: only for "IMPRIMIR" or "VISUALIZAR" of an order or
// quote in a remote installation started with QUOPRINT. The name of the print file in the folder "pdf\"
// of the program: number and client (blanks and unsafe characters replaced), date and hour, "R$" and the
// amount, then `extensao` (".PDF", ".RDP").
bool Impressao_Remota_Aplica(const QString& acao, const QString& tipoDoc);
QString Arquivo_Impressao_Remota_Documento(
    const QString& numero, const QString& cliente, const Decimal& valor, const QString& extensao);
// Uploads the file the caller has just written (`gravou` tells whether it could) and tells the user how it
// went; the caller then goes on with its normal output whatever happened here.
void Conclui_Impressao_Remota(bool gravou, const QString& arquivo, const QString& tipoDoc, const QString& numero,
    const Decimal& valor, const QString& cliente);

} // namespace pellurix
