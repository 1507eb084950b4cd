#pragma once

#include "shared/core/Decimal.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

// The NFC-e manager's window-free half: the list of a branch's consumer invoices over a date range, the
// status names and colours, the details of the selected note (its XML found in any branch folder, the
// status line, the reason stored in the XML, the buttons it allows), and the checks of a send.
namespace pellurix {

struct LinhaGerenciadorNFCe {
    int chave = 0; // CHAVE_TABELA
    int nrNF = 0;
    int filial = 0;
    QDate emissao, quitacao, fechamento;
    Decimal vrTotalLiquido;
    int codigoCliente = 0;
    QString nomeCliente;
    QString cgcCpfCliente;
    QString clienteOrca;
    QString chaveNFe;
    QString nrRecibo;
    QString statusNF;
    QString arqPedidoEnvio;
    QString arqRetornoEnvio;
    QString pastaXml;
    QString tpEmiss;
    QString nfeEnviada;
    QString statusNome; // filled by the list, never stored
    // A number passed over: its note was refused (never taken by the authority) and a later number is in use.
    bool lacuna = false;

    bool contingencia() const; // status -50 or emission type 9
};

// One row per NFC-e number and branch (the newest document holding it), orders without a link and NFC
// documents, in key order. Both dates valid: emitted in that range; with `filial` above 0 only that branch. An
// authorisation whose storing had failed is stored from its kept file first.
std::vector<LinhaGerenciadorNFCe> Lista_Gerenciador_NFCe(const QDate& inicio, const QDate& fim, int filial);
// The list as the screen opens or refreshes it: blank dates become today minus 3 days and today, the
// logged branch only.
std::vector<LinhaGerenciadorNFCe> Lista_Gerenciador_NFCe_Filial(QDate& inicio, QDate& fim);
// Enter on the end date: the range over every branch when the installation lets the manager see all
// branches (Pedido-Gerenciador_TodasFiliais "S"), else the logged branch's.
std::vector<LinhaGerenciadorNFCe> Lista_Gerenciador_NFCe_Periodo(const QDate& inicio, const QDate& fim);

// The note's "-nfce.xml" in the logged branch's NFC-e folder, else in the first branch folder holding it;
// the full path, empty when none.
QString Localiza_XML_NFCe_Gerenciador(const QString& chaveNFe);
// "ENVIADA", "DENEGADA", "PENDENTE", "CANCELADA", "CONTINGÊNCIA", "INUTILIZADA", "A INUTILIZAR" (a note abandoned
// for contingency; the list names a passed-over number so as well).
QString Nome_Status_NFCe(const QString& statusNF, const QString& nfeEnviada, bool xmlEncontrado);
// Fills the names over the rows (looking for each authorised or denied note's XML).
void Preenche_Nomes_Status(std::vector<LinhaGerenciadorNFCe>& linhas);
// Font colour of a row in the grid, 0xRRGGBB.
quint32 Cor_Status_NFCe(const QString& statusNF, const QString& statusNome);

// The state a button is left in by the selected row.
enum class EstadoBotao { Ligado, Desligado, Inalterado };
struct DetalhesNFCe {
    QString chaveNFe;
    QString recibo;
    QString pasta; // the logged branch's NFC-e folder with its trailing "\"
    QString arquivo; // the XML file's name, or the pending text
    QString caminho; // where the XML was found; empty when not found
    QString linhaStatus; // at most 300 characters
    quint32 cor = 0; // 0xRRGGBB of the detail boxes
    QString motivo;
    EstadoBotao enviar = EstadoBotao::Inalterado;
    EstadoBotao consultar = EstadoBotao::Inalterado;
    EstadoBotao consultaCompleta = EstadoBotao::Inalterado;
    EstadoBotao cancelar = EstadoBotao::Inalterado;
    EstadoBotao imprimir = EstadoBotao::Inalterado;
};
DetalhesNFCe Detalhes_NFCe(const LinhaGerenciadorNFCe& linha);

// Where the manager hands a note over to the NFC-e flow: a normal emission of the order or document key,
// or the resend of a stored contingency note (its document key and signed XML). Progress lines go to the
// log. Installed by the flow; without it the send tells that emission is not available.
struct EnvioNFCeGerenciador {
    std::function<bool(int chavePedido, int filialEmitente, QStringList& log)> emitir;
    std::function<bool(int chaveDocumento, const QString& xmlAssinado, QStringList& log)> enviarContingencia;
    // "&Impr./Email": the DANFC-e of the document printed or e-mailed.
    std::function<void(int chaveDocumento, int codigoCliente)> imprimir;
};
const EnvioNFCeGerenciador& envioNFCeGerenciador();
void definirEnvioNFCeGerenciador(EnvioNFCeGerenciador envio);

// "En&viar NFc": the checks of the row and, when they pass, the hand-over to the flow: a contingency note is sent as
// stored; any other is issued again from its order. True when the flow ran (the list is read again); false when a
// check stopped it. `certificado` is the issuer's certificate text.
bool Envia_NFCe_Gerenciador(
    const LinhaGerenciadorNFCe& linha, const DetalhesNFCe& detalhes, const QString& certificado, QStringList& log);

// After a send from the manager, what it left of each NFC-e of the row's sale (the row's own note and every note
// of its order), in number order: "NFC-e nº 1500: 225 - <the status's text>", a note without an answer said so.
QStringList Situacao_Notas_Da_Venda(int chaveLinha);

// The order the manager's send issues for a listed row: a refused NFC document's own order (an order row: itself).
// 0, after telling the user, when the order is not found or the sale already has its authorised (or pending
// contingency) note.
int Pedido_A_Emitir_NFCe(int chaveLinha);

// The certificate the branch's CNPJ finds (its serial number); empty when none.
QString Certificado_Emitente_NFCe();

// The run of passed-over numbers of the row's branch that the row belongs to, as the voiding screen is prefilled
// with it; {0, 0} for a row that is no passed-over number.
struct FaixaLacunaNFCe {
    int inicial = 0;
    int final = 0;
};
FaixaLacunaNFCe Faixa_Lacuna_NFCe(const std::vector<LinhaGerenciadorNFCe>& linhas, const LinhaGerenciadorNFCe& linha);

// "In&utilizar Nº" of a contingency row: the user confirms; true to go on to the voiding screen.
bool Confirma_Inutilizacao_Contingencia(const LinhaGerenciadorNFCe& linha);

// The "Cancelar Tentativas" box: tells that the attempts were cancelled by the user.
void Cancela_Tentativas_Gerenciador();

} // namespace pellurix
