#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>

// The protocol every register screen follows, without its window: the three button states, the right of
// each command, and the save and delete of one record in one unit of work with its logged statements and
// its audit line. A register is a declaration (DefinicaoCadastro): table, key rule, fields, rights, texts
// and the few checks of its own. Nothing here asks the user anything: the checks answer an Aviso that the
// screen shows, before or after the unit of work, never while it is open.
namespace pellurix {

struct TDescTransacao;

enum class EstadoCadastro {
    Ocioso, // no record shown
    Navegando, // a stored record shown
    Editando, // a new or a stored record being typed
};

enum class ComandoCadastro { Gravar, Cancelar, Novo, Excluir, Alterar, Consultar, Fechar };

// The buttons enabled in each state.
bool Botao_Habilitado(EstadoCadastro estado, ComandoCadastro comando);

enum class TipoCampo {
    Maiusculo, // text typed in upper case
    Texto, // text as typed
    Decimal, // amount typed with a decimal comma, stored exactly ("" is 0)
    SimNao, // check box stored as "S" or "N"
    Inteiro, // a code: digits only, bound as an integer
    Memo, // long text typed in upper case, on several lines
    Data, // a date typed dd/mm/yyyy (a blank one stored as null)
    Marca, // check box stored as -1 (ticked) or 0; any value but 0 shows it ticked
    Lista, // one of the texts of `opcoes`, chosen in a drop-down list (stored without trailing blanks)
};

struct CampoCadastro {
    QString coluna; // "NOME"
    QString controle; // "C_Nome"
    QString rotulo; // label on the screen
    TipoCampo tipo = TipoCampo::Maiusculo;
    int tamanho = 50; // most characters typed
    QString sufixo; // text after the field ("%")
    QStringList opcoes = {}; // the texts of a Lista
    bool fixoAoAlterar = false; // typed on a new record only (a number others refer to)
};

enum class RegraChave {
    MaiorMaisUm, // integer: the highest stored plus one, drawn at the save
    Digitada, // text typed by the user on a new record
    Gerador, // the next value of the generator `gerador`, drawn at the save past every stored key
};

// A message for the screen to show: its text, title, kind of box (TipoMsg) and the control to focus.
struct Aviso {
    QString texto;
    QString titulo;
    int tipo = 3; // MsgErro
    QString foco;
};

// The record on the screen: column -> text as shown ("S"/"N" for a check box).
using RegistroCadastro = QMap<QString, QString>;

struct TextosCadastro {
    QString padraoAlterar; // the protected record refused by Alterar ("... é default (padrão) ...")
    QString padraoExcluir; // the same refused by Excluir (empty: as Alterar)
    QString nomeVazio; // the name left empty
    QString tituloNomeVazio;
    QString tituloGravar; // title of a failed save
    QString perguntaExcluir; // question before the name ("Deseja realmente excluir o grupo ")
    QString tituloExcluir;
    QString tituloErroExcluir;
};

struct DefinicaoCadastro {
    QString classe; // "TF_GruposDeProdutos"
    QString formulario; // "F_GruposDeProdutos"
    QString titulo; // caption
    QString grupo; // caption of the group box around the fields (empty: none)
    QString tabela; // "GR_PROD"
    QString colunaChave; // "CODIGO"
    RegraChave regraChave = RegraChave::MaiorMaisUm;
    QString gerador; // RegraChave::Gerador
    CampoCadastro chave; // the key's own field ("C_Cod")
    QList<CampoCadastro> campos; // the other fields, in screen order
    QString colunaNome; // the field validated as the name and written in the audit lines
    bool nomeSemAparar = false; // a name of blanks counts as filled
    QString chavePadrao; // the protected record ("1", "UND"); empty: none
    QString colunaProtegida; // the column compared with chavePadrao (empty: the key)
    bool chaveOculta = false; // the key is the system's row number, not shown
    QString prefixoDireitos; // "GPD": GPD_NOVO, GPD_EDIT, GPD_EXC, GPD_CONS
    QString consulta; // look-up of Consultar ("TF_Cons_GruposDeProdutos")
    QString prefixoConsulta; // its fields are read as prefix + column
    QString entidadeAuditoria; // "GRUPO DE PRODUTO"
    bool auditoriaAposExcluir = false; // the audit line after the delete statement (commission groups)
    TextosCadastro textos;

    // The register's own checks. Each answers the Aviso of the first failure, nothing when it passes.
    // Before and after the name check at Gravar (inserindo: a new record).
    std::function<std::optional<Aviso>(const RegistroCadastro&, bool inserindo)> validarAntesDoNome;
    std::function<std::optional<Aviso>(const RegistroCadastro&, bool inserindo)> validarDepoisDoNome;
    // After the delete question was answered Sim: a reason that leaves the record in place.
    std::function<std::optional<Aviso>(const RegistroCadastro&)> impedirExclusao;
    // A second question before a delete (dependent rows); Sim deletes them too, another answer abandons.
    std::function<std::optional<Aviso>(const RegistroCadastro&)> perguntaDependentes;
    // Inside the unit of work: rows a new record brings with it (answers what to tell after the commit),
    // and the dependent rows a confirmed delete removes.
    std::function<std::optional<Aviso>(const RegistroCadastro&, TDescTransacao&)> aoIncluir;
    std::function<void(const RegistroCadastro&, TDescTransacao&)> excluirDependentes;
    // Inside the unit of work, after the updates of a stored record.
    std::function<void(const RegistroCadastro&, TDescTransacao&)> aoAlterar;
};

// Action code of a command ("GPD_NOVO"); empty for the commands that need no right.
QString Direito_Comando(const DefinicaoCadastro& definicao, ComandoCadastro comando);

// True when the key is the register's protected record (compared trimmed).
bool Chave_Protegida(const DefinicaoCadastro& definicao, const QString& chave);
// The same for a record on the screen: its protected column (the key unless another is named).
bool Registro_Protegido(const DefinicaoCadastro& definicao, const RegistroCadastro& registro);

// The name check of Gravar and the register's own: the first failure, nothing when the record may be saved.
std::optional<Aviso> Valida_Cadastro(
    const DefinicaoCadastro& definicao, const RegistroCadastro& registro, bool inserindo);

// Saves the record in one unit of work: an insert with every column (a new record; a key by the rule
// MaiorMaisUm is drawn here, written into the record, and drawn again when another workstation took it
// meanwhile) or one logged update per column; then the audit line and what the register adds; then the
// commit. A failure rolls everything back, leaves the record's key as it was and raises Erro with the
// database's text. Answers what the screen should tell after the commit.
std::optional<Aviso> Grava_Cadastro(const DefinicaoCadastro& definicao, RegistroCadastro& registro, bool inserindo);

// Deletes the record in one unit of work: its dependent rows (when confirmed), the audit line and the
// delete statement. A failure rolls everything back and raises Erro.
void Exclui_Cadastro(const DefinicaoCadastro& definicao, const RegistroCadastro& registro, bool comDependentes);

// The stored columns of the record with that key; nothing when it is not stored.
std::optional<RegistroCadastro> Le_Cadastro(const DefinicaoCadastro& definicao, const QString& chave);

// The history of an audit line: "INCLUIU GRUPO DE PRODUTO / " + name + " - " + key.
QString Historico_Cadastro(const DefinicaoCadastro& definicao, const QString& verbo, const RegistroCadastro& registro);

// A stored value (as read, or as a look-up gives it) as the field shows it.
QString Texto_Campo_Tela(const CampoCadastro& campo, const QVariant& valor);

// The value of a field as it is bound into SQL (upper case, exact decimal, "S"/"N", integer key).
QVariant Valor_Campo_Sql(const CampoCadastro& campo, const QString& texto);

} // namespace pellurix
