#pragma once

#include "services/DocumentoOS.h"
#include "services/TotaisOS.h"

#include <QDate>
#include <QTime>
#include <functional>
#include <optional>

// The entry steps of a service order without the window: the blank document, the grid's rules for a typed
// code, the checks before the client tab and before the closing tab, and the conclusion that saves. Each
// refusal is told to the user and names the field the screen focuses; nothing is written but by the save.
namespace pellurix {

// Fields a refused step sends the user back to.
enum class CampoOS {
    Nenhum,
    Andamento,
    Grade,
    Tecnico,
    Vendedor,
    Data,
    Hora,
    Cliente,
    Local,
    CpfCnpj,
    InscEstadual,
    Nome,
    Aniversario,
    DescontoPercentual,
    Planos,
};

// What the screen keeps between the steps.
struct EstadoEntradaOS {
    QString tipoTela; // "OS" / "OSO" once chosen; empty for a new document
    int ultimoClienteValidado = 0; // the client that last passed the overdue-receivables alert
    int linhaRecusada = -1; // the service line whose professional the last refusal asked for; -1 for none
};

// ExisteProdutoServicoInicial: product 000000001.98 "SERVIÇO" and service 1 "SERVIÇO"; the first missing one
// is told ("ERRO ABRIR TELA DE O.S.").
bool ExisteProdutoServicoInicial();

// PreparaParaNovaOS in values: client 1 "CONSUMIDOR", progress 1, the cash date (Geral-Data_Caixa "S") or
// today, the time now, the logged branch, "Cobrança", technician per item as OS-SelecionarVendedorTecnico.
DocumentoOS NovoDocumentoOS(const QDate& hoje, const QTime& agora);

// TituloJanelaPed: "(<OS-SiglaRepresentativa> <number>) (<client>) (Itens = n) (F_VenOS2)".
QString TituloJanelaOS(const DocumentoOS& documento);

// The "P/S" column: "P" or "S" (upper-cased); anything else is told ("Coluna P/S deve ser digitado P ou S").
bool ValidaTipoItemOS(const QString& tipo);
// The grid's item limit (OS-NrMaximoItensNaTelaOS, "0": none) for a line typed while `linhas` lines exist,
// the line being typed included; over it the Part's text is told ("ERRO ÍTEM").
bool CabeMaisUmItemOS(int linhas);

// A code typed on a line. `consulta` opens the product or service look-up when the text names none
// (nothing on Cancel). The line gets code, price, quantity 1 and its name; a service line whose description
// was typed over keeps it when the same code is entered again. False when no code was chosen.
using ConsultaCodigoOS = std::function<std::optional<QString>(bool servico)>;
bool ResolveCodigoItemOS(ItemOS& item, const QString& digitado, const ConsultaCodigoOS& consulta);

// Barcode reader: the product of a barcode with the quantity read (a scale label "2…" carries its own); nothing
// when no product has the barcode (told: "[<barcode>]|O código de barras não foi encontrado.").
std::optional<ItemOS> ItemDoCodigoBarrasOS(const QString& codigoBarra, const Decimal& quantidadeLida);

// Verifica_Estoque_Item: on an "OS", a part line needs stock (of its PRODUTO_BAIXA when it has one) in the
// branch plus what the stored order already holds; the shortfall is told with its unit ("ESTOQUE NEGATIVO").
bool Verifica_Estoque_Item(const DocumentoOS& documento, const QString& tipoTela, const ItemOS& item);

// "Prosseg. F12" on the items tab: empty lines dropped, progress state, overdue receivables of a new client,
// codes and technicians, the item limit, the O.S./quote choice, the stock of an "OS"; then the seller is the
// logged user. On a refusal `foco` names the field.
bool ProsseguirParaCliente(DocumentoOS& documento, EstadoEntradaOS& estado, CampoOS& foco);
// "&Prosseg. F12" on the client tab: seller, date, time, client, the overdue receivables of a new client and
// the client's data.
bool ProsseguirParaFechamento(DocumentoOS& documento, EstadoEntradaOS& estado, CampoOS& foco);

// The partner-professional summary of the beauty-salon mode: one line per technician of the service lines.
struct LinhaParceiroOS {
    QString rotulo;
    Decimal valor;
    bool semComissao = false; // painted dark red
};
struct ResumoParceiroOS {
    QString numero; // the stored number or "Nova Ordem de Serviço"
    QList<LinhaParceiroOS> linhas;
    Decimal totalSalao; // services less the partners' commission
};
ResumoParceiroOS Resumo_Profissional_Parceiro(const DocumentoOS& documento, const TotaisOS& totais);

// The summary window: shown with the summary and the cash date, true when confirmed; `dataCaixa` may be
// changed when OS-QUITAR_AUT is "S". Installed by the forms; tests put their own.
using ConfirmacaoParceiroOS
    = std::function<bool(const ResumoParceiroOS& resumo, const TotaisOS& totais, bool dataEditavel, QDate& dataCaixa)>;
void definirConfirmacaoParceiroOS(ConfirmacaoParceiroOS confirmacao);
// Confirma_Profissional_Parceiro: true at once outside the beauty-salon mode (PEDIDO-RAMO_SALAO_BELEZA).
bool Confirma_Profissional_Parceiro(DocumentoOS& documento, const TotaisOS& totais);

// "Concluir F12": payment rows of value 0 left out, the net total, the three payment checks, the partner
// confirmation and GravarOS. The document takes the saved copy only when the save succeeded; on any refusal
// it stays as it was.
bool Concluir_OS(DocumentoOS& documento, const QDate& hoje, CampoOS& foco);

// SairOS: the question for a new document with typed lines or a loaded one; a loaded one leaves EM_EDICAO 'N'.
bool SairOS(const DocumentoOS& documento);

// Impressao_LPP for a layout file name: "0" for the 6 lines-per-inch layouts, "1" for the 8 ones, stored as
// OS-EspacamentoOS; nothing stored for other names. The spacing stored, or nothing.
std::optional<QString> Impressao_LPP_OS(const QString& layout);

} // namespace pellurix
