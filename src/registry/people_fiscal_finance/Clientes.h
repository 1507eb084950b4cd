#pragma once

#include "shared/cadastro/Cadastro.h"
#include "shared/core/Decimal.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

// The client record (CLIENTES, its free-text complement CLI_COMPLE and its discounts per product group
// DESCONTOS_GR_PR) and every write of the client register: the save of a new or a changed client, the
// delete, approval and blocking, and the change of person type. The screen asks and tells; these routines
// check, answer the Aviso to show, and write in one unit of work each.
namespace pellurix {

struct TDescTransacao;

struct DescontoCliente {
    qint64 grupo = 0;
    QString nomeGrupo;
    Decimal percentual;
};

struct RegistroCliente {
    QString codigo; // empty for a new client
    QString pessoa = QStringLiteral("F"); // "F" or "J", written on creation and by the person-type change only
    QString nome, nomeFantasia, cgcCpf, inscEstRg, rg, pesquisa1, pesquisa2, fone1, fone2, fax, obs;
    QString endereco, numero, complemento, bairro, cidade, estado, cep, codigoCidade;
    QString entrEndereco, entrNumero, entrComplemento, entrBairro, entrCidade, entrUf, entrCep;
    QString email1, email2, nomeContato, codigoGrupo = QStringLiteral("1");
    Decimal limiteCredito, limiteCheqPre, vrUltimaCompra;
    QDate dataCadastro, dataAniver, ultimoContato, dataUltimaCompra; // invalid: Null
    bool desativado = false;
    bool issRetido = false;
    int indicadorFinal = 0; // 0 REVENDA, 1 CONSUMIDOR, 2 DECIDIR
    QString informComple;
    QList<DescontoCliente> descontos;
    // Columns the screen has no control for: written on an update only when something set them.
    std::optional<QString> cheqSemFundos, etiquetaAutomatica;
};

// The stored client; nothing when the code is not stored.
std::optional<RegistroCliente> Le_Cliente(qint64 codigo);
// "REVENDA", "CONSUMIDOR", "DECIDIR" and back (any other text: the third).
QString Indicador_Final_Texto(int indice);
int Indicador_Final_Indice(const QString& texto);

// Steps of the save's checks, in the order the screen runs them.
// An empty number becomes "0"; an empty city code takes the company's (EMPRESA-CIDADE-CODIGO); when still
// empty the warning to show (the save goes on).
std::optional<Aviso> Completa_Codigo_Cidade(RegistroCliente& r);
// No document while Geral-AceitarCadCli_Sem_CPF_CNPJ is "N".
std::optional<Aviso> Confere_Documento_Obrigatorio(const RegistroCliente& r);
enum class SituacaoCidade { Dispensada, Vazia, NaoConfere, Confere };
// Only with NF-e enabled: UF "EX" passes; a code found puts the table's name into the city.
SituacaoCidade Confere_Codigo_Cidade(RegistroCliente& r);
Aviso Aviso_Codigo_Cidade(SituacaoCidade situacao);
// A new client whose document is stored, while both settings refuse repeats.
std::optional<Aviso> Confere_Duplicidade_Cliente(const RegistroCliente& r, bool novo);
// True when a stored client other than the code holds the document (always false for a blank document).
bool Documento_Cliente_Existe(const QString& documento, const QString& excetoCodigo = {});
// The repeat check when leaving the document field of a new client (Geral-Aceitar_Duplicidade not "S").
std::optional<Aviso> Confere_Documento_Repetido_Ao_Sair(const RegistroCliente& r);
std::optional<Aviso> Confere_Nome_Cliente(const RegistroCliente& r);
std::optional<Aviso> Confere_Grupo_Cliente(const RegistroCliente& r);
// The delivery address against the main one (trimmed); the copy.
bool Endereco_Entrega_Igual(const RegistroCliente& r);
void Copia_Endereco_Entrega(RegistroCliente& r);
// PEDIDO-AGILIZAR_CAD_CLI_COMO_DELIVERY other than "N": the delivery address follows the main one, and a
// client saved while an order is being typed goes to that order, both without a question.
bool Agilizar_Cadastro_Como_Delivery();

// Writes the client in one unit of work (a new client takes the highest code plus 1, written into the
// record); a failure rolls back, leaves the code as it was and raises Erro. Then, in a second unit,
// QUEM_CADASTROU; its failure raises ErroQuemCadastrou with the client saved.
void Grava_Cliente(RegistroCliente& r);
struct ErroQuemCadastrou : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The client just saved, for the order entry that opened the register (it reads and clears it).
QString& Codigo_Cliente_Retorno();
// Name of the order entry screen, which the register looks for among the open windows.
inline const QString kTelaPedido = QStringLiteral("F_Ped010_Dados_Entra");

// The default client (code 1) cannot be changed or deleted.
bool Cliente_Padrao(const QString& codigo);
// Why the client cannot be deleted (a sale, a receivable or a cheque of his), said before asking: the database would
// refuse the delete with its own text. Nothing when he has none.
std::optional<Aviso> Verifica_Exclusao_Cliente(const QString& codigo);
void Exclui_Cliente(const RegistroCliente& r);
// The client's rows (discounts by product group, complement, the client) deleted in the caller's unit of
// work; a row elsewhere that still refers to him makes the database refuse and raise.
void Exclui_Cliente_Na_Transacao(const QString& codigo, TDescTransacao& transacao);
// Approval and blocking by the authorising principal user; the Aviso when already in that state.
std::optional<Aviso> Situacao_Aprovacao(const RegistroCliente& r, bool aprovar);
void Aprova_Bloqueia_Cliente(const QString& codigo, bool aprovar, int autorizador);
// Changes the person type with its new document; NOME_CONTATO and OBS emptied; audited.
void Muda_Pessoa_Cliente(const RegistroCliente& r, const QString& novoTipo, const QString& documento);

} // namespace pellurix
