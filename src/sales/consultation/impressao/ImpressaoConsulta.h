#pragma once

#include <QString>
#include <functional>

// The "Imprimir" button of the order consultation: a quote goes straight to the print dispatcher; for an
// order or a service order the operator first chooses, in the print-option dialog, between the order and
// the fiscal documents made from it (NFC-e, NF-e) or the service-order print.
namespace pellurix {

// The fiscal documents made from an order: "" none, "NF", "|NFC" or "NF|NFC".
QString Documentos_Fiscais_Vinculados(const QString& numero, const QString& chave);

// Which buttons of the print-option dialog are enabled.
struct BotoesOpcaoImpressao {
    bool pedido = true;
    bool nfce = false;
    bool nfe = false;
    bool os = false;
};
BotoesOpcaoImpressao Botoes_Opcao_Impressao(const QString& vinculados, const QString& numero);

// The consultation's current row.
struct LinhaConsultaImpressao {
    QString numero;
    int chave = 0;
    int chaveNFC = 0;
    int chaveNFe = 0;
    int codigoCliente = 0;
};

// The print steps of other subsystems: the DANFC-e and DANFE print forms and the service-order prints
// (graphic or text, by the chosen layout). Installed by their subsystems; a missing one tells the user.
struct ServicosImpressaoConsulta {
    std::function<void(int chaveNFC, int cliente)> imprimirNFCe;
    std::function<void(int chaveNFe, int cliente)> imprimirNFe;
    std::function<void(int chave, const QString& acao, bool grafico)> imprimirOS;
};
void definirServicosImpressaoConsulta(ServicosImpressaoConsulta servicos);

// Results of the print-option dialog: 1 order, 7 NFC-e, 6 NF-e, 8 service order, 2 closed.
using EscolhaOpcaoImpressao = std::function<int(const BotoesOpcaoImpressao&)>;
void Imprime_Da_Consulta(const LinhaConsultaImpressao& linha, const EscolhaOpcaoImpressao& escolher);

} // namespace pellurix
