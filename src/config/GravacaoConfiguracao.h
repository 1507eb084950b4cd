#pragma once

#include "config/CamposConfig.h"

#include <functional>
#include <optional>

// Saving the configuration screen. Every check runs before the first write, so a save that fails a check
// writes nothing; the screen asks its questions between the checks and the writes. The writes then go
// key by key, each committed on its own, block after block, as every workstation reads them.
namespace pellurix {

// A check that stops the save: the message, the tab to bring to the front and the field to focus.
struct RecusaConfig {
    QString texto;
    QString titulo;
    QString aba;
    QString controle;
};

// A note shown before the save goes on.
struct AvisoConfig {
    QString texto;
    QString titulo;
};

// What the save writes for the field as the screen shows it (a null text: nothing).
QString Valor_Mostrado_A_Gravar(const CampoConfig& campo, const ValoresTela& tela);

// The checks of the fields: company address, numbers of the tab "Geral" and whole numbers of the other
// tabs. The first failure, or nothing.
std::optional<RecusaConfig> Verifica_Campos_Configuracao(const ValoresTela& tela);

// The columns and lines of the printed forms (slips, invoice, cheque, postal labels): the first blank or
// non-numeric one, in the order the save would write them.
std::optional<RecusaConfig> Verifica_Linhas_Colunas(const ValoresTela& tela);

// The waiter's service product: a blank code becomes "NENHUM"; a code no product has becomes "NENHUM"
// with the note to show.
std::optional<AvisoConfig> Ajusta_Produto_Garcon(ValoresTela& tela);

// Leaving the unit-price decimals: a blank count or one outside 2 to 6 gives its note (the field keeps
// the focus).
std::optional<AvisoConfig> Confere_Casas_Decimais_VU(const QString& casas);

// Leaving the waiter's service product in the Federal District (company state "DF"): a code changed from
// the stored one, and not blank, gives the note on how the tip goes on the NFC-e and the NF-e. `armazenado` is the
// stored PEDIDO-COD_PROD_REF_SERVICO_GARCON; `ramoServico` the service code of the NFS-e tab (OS-RAMO_SERVICO),
// which names the NFC-e line's service item.
std::optional<AvisoConfig> Dica_Gorjeta_DF(
    const QString& uf, const QString& codigo, const QString& armazenado, const QString& ramoServico);

// The titles of the extra fields keep 25 lines: the note when the memo has more.
std::optional<AvisoConfig> Aviso_Titulos_Extras(const ValoresTela& tela);

// What the audit switch needs: a confirmation (switched off while stored otherwise), an audit line
// forced although auditing is still off (switched on while stored "N"), or nothing.
enum class MudancaAuditoria { Nenhuma, Confirmar, Religada };
MudancaAuditoria Mudanca_Auditoria(const ValoresTela& tela);
inline const QString kHistoricoAuditoriaDesligada = QStringLiteral("DESMARCOU OPCAO DE GRAVAR AUDITORIA");
inline const QString kHistoricoAuditoriaReligada
    = QStringLiteral("MARCOU OPCAO DE GRAVAR AUDITORIA #*FORCAR_GRAVACAO=SIM*#");

// True when an approximate tax rate not above zero differs from the stored rates: the technician
// must allow it.
bool Aliquotas_Exigem_Tecnico(const ValoresTela& tela);

// What the save writes besides the values.
struct OpcoesGravacao {
    QString historicoAuditoria; // an audit line of action "A" (empty: none)
    QString tituloAplicacao; // VERSAO_PELLURIX of a first configuration
};

struct ResultadoGravacao {
    bool gravado = false;
    QString erro; // the error that stopped a block
    const BlocoConfig* bloco = nullptr; // the block it stopped
};

// Progress of the save: the text and the gauge position (maximum 14).
using AndamentoGravacao = std::function<void(const QString& texto, int posicao)>;

// Writes: the titles file, the user's local INI, the audit line, the rows of a first configuration, the
// sixteen blocks (a value the writer refuses is told by it and skipped; an error stops the block and the
// rest), then the cash drawer, and the user's settings are loaded again.
ResultadoGravacao Grava_Configuracao(
    const ValoresTela& tela, const OpcoesGravacao& opcoes, const AndamentoGravacao& andamento = {});

// The display choices that apply to every user: each ticked "apply to all" box writes its choice into
// every user's local INI ("Local_User_nnnn.ini" of "Matriz\").
void Aplica_Visual_Todos_Usuarios(const ValoresTela& tela, bool skin, bool papel, bool imagemMenu);
void Grava_Ini_Cada_Usuario(const QString& secao, const QString& chave, bool marcado);

// The message of a block that failed.
QString Mensagem_Falha_Bloco(const ResultadoGravacao& resultado);

} // namespace pellurix
