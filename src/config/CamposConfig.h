#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// The configuration screen's values as data. Every value of a tab is one declared field: the key it is
// stored under, where it lives (the branch's CONFIG rows, branch 1, the user's local INI), the control
// that shows it, the form of its value and its limit. Loading, checking and saving read these
// declarations; a tab is its list of fields.
//
// A control's value travels as text ("shown" form): "S"/"N" for a check box, the text of an edit, the
// position of a list ("-1" for none) or the text of an editable list.
namespace pellurix {

enum class Controle {
    Marca, // check box
    Texto, // edit
    Memo, // text of several lines
    Segredo, // password edit: never shows the stored value; a blank field keeps it
    Lista, // fixed list (shown value: position)
    ListaEditavel, // list whose text is the value
    Nenhum, // no control: the value is computed at save
};

enum class Origem {
    Filial, // CONFIG of the logged branch
    Filial1, // CONFIG of branch 1, shared by every branch
    IniUsuario, // the logged user's local INI
};

struct CampoConfig;
struct ValoresTela;

// Stored -> shown.
using Leitura = QString (*)(const QString& armazenado, const CampoConfig& campo);
// Shown -> stored; a null text writes nothing.
using Gravacao = QString (*)(const QString& mostrado, const CampoConfig& campo, const ValoresTela& tela);

struct CampoConfig {
    QString chave; // as the system names it; CONFIG stores it upper-cased
    QString controle; // object name of the control (unique)
    QString legenda;
    Controle tipo = Controle::Marca;
    QString aba; // tab caption
    QString grupo; // inner tab or group caption ("" for none)
    QString padrao; // shown when the key is missing (design value)
    int limite = 0; // maximum length of a text (0: none)
    QStringList itens; // entries of a list
    QStringList codigos; // stored code of each entry (empty: the position is stored)
    int indiceOutro = 0; // entry chosen for a stored code the list does not know
    QString codigoSemEscolha; // stored when no entry is chosen (null: nothing is written)
    Leitura aoLer = nullptr; // nullptr: the stored text as it is (a check box: ticked exactly when "S")
    Gravacao aoGravar = nullptr; // nullptr: the shown value as it is
    Origem origem = Origem::Filial;
    QString secaoIni; // section of the local INI
    bool maiusculas = false;
    bool oculto = false;
    // A column or line of a pre-printed form: blanks removed, a whole number (0 allowed, blank refused),
    // checked before the save writes anything.
    bool linhaColuna = false;
    // Fields of one printed item share a row of a grid (caption, column, line, print switch ...): the row's
    // name and the field's place in it (-1: the field stands in its group's form on its own).
    QString linhaGrade;
    int colunaGrade = -1;
};

// What the screen shows, by control name, and the state the load leaves for the save.
struct ValoresTela {
    QHash<QString, QString> valores;
    QHash<QString, QString> carregados; // the values as the load left them
    // List-backed fields whose stored value no entry of the list shows: that value as stored, written back
    // by the save unless the user changes the field (the screen never erases what it could not show).
    QHash<QString, QString> listasMantidas;
    QStringList segredosGuardados; // controls whose secret has a stored value
    bool filialTinhaLinhas = false; // the branch had configuration rows when loaded
    bool iniUsuarioAberto = false;
    bool cnpjInicialPendente = false; // CONFIG holds an Empresa-Cgc row without any digit
    bool cnpjBloqueado = false; // the stored CNPJ has digits: it cannot be changed here
    bool serieNFCeNaoGravada = false; // the NFC-e series shown is a proposal: the branch has none stored
    QString auditoriaArmazenada; // Geral-Registrar_Auditoria as read (empty without rows)
    QStringList titulosExtras; // "Matriz\TitulosCampos_ObsExtensa.txt"
    QStringList layoutsPedido; // files "PEDIDO*.lay" of "Dados\"
    QString portaGaveta, modeloGaveta; // as stored in the user's INI
    QStringList avisosCarga; // notes of the load for the user ("title|text")

    QString valor(const QString& controle) const { return valores.value(controle); }
    bool marcado(const QString& controle) const { return valores.value(controle) == QLatin1String("S"); }
    int posicao(const QString& controle) const;
    void definir(const QString& controle, const QString& valor) { valores.insert(controle, valor); }
};

// Conversions shared by the declarations.
QString Ler_Marca(const QString& armazenado, const CampoConfig&); // ticked exactly when "S"
QString Ler_Marca_Salvo_N(const QString& armazenado, const CampoConfig&); // ticked unless "N"
QString Ler_Posicao(const QString& armazenado, const CampoConfig&); // a whole number; none otherwise
QString Ler_Codigo(const QString& armazenado, const CampoConfig& campo); // the entry of the code
QString Ler_Ou_Padrao(const QString& armazenado, const CampoConfig& campo); // a blank value shows the design one
QString Ler_Digitos_Ou_Padrao(const QString& armazenado, const CampoConfig& campo);
QString Gravar_Posicao(const QString& mostrado, const CampoConfig&, const ValoresTela&); // "0" when none
QString Gravar_Codigo(const QString& mostrado, const CampoConfig& campo, const ValoresTela&);
QString Gravar_Aparado(const QString& mostrado, const CampoConfig&, const ValoresTela&);
// A column or line: every blank removed ("5  " -> "5").
QString Gravar_Linha_Coluna(const QString& mostrado, const CampoConfig&, const ValoresTela&);
// True when the value is a column or line the writer accepts: digits once the blanks are gone.
bool Linha_Coluna_Valida(const QString& mostrado);

// One save block of the screen, in the order the save runs them.
struct BlocoConfig {
    int numero;
    QString andamento; // progress text
    QString nome; // the failure message's name
    QString tituloFalha;
    QString aba; // brought to the front on failure
    QList<CampoConfig> campos; // in writing order
};

// The sixteen blocks (those of tabs not built have no fields yet).
const QList<BlocoConfig>& Blocos_Configuracao();
// Values of the user's local INI, in the order the save writes them (before the blocks).
const QList<CampoConfig>& Campos_Ini_Usuario();
// The cash drawer, written to the user's local INI after the blocks.
const QList<CampoConfig>& Campos_Gaveta();
// Every declared field, blocks first.
QList<const CampoConfig*> Todos_Campos_Config();
const CampoConfig* Campo_Config(const QString& controle);

// The tabs' own declarations (one file per tab).
QList<CampoConfig> Campos_Aba_Geral(); // block 1 (with the order and company fields it writes)
QList<CampoConfig> Campos_Aba_Empresa(); // block 2
QList<CampoConfig> Campos_Aba_Ecf(); // block 3
QList<CampoConfig> Campos_Aba_Pedido(); // block 7
QList<CampoConfig> Campos_Aba_Oculta(); // the hidden tab "_", written at the end of block 13
QList<CampoConfig> Campos_Ini_Ecf(); // the user's INI values of the fiscal printer, reader and TEF
QList<CampoConfig> Campos_Ini_Visual(); // the display choices (section VisualInterface)

// The TEF waiting times: key, caption, value proposed for a blank field, value of the button "Padrão".
struct TempoTef {
    QString chave;
    QString legenda;
    QString sugestao;
    QString padrao;
};
const QList<TempoTef>& Tempos_Tef();

} // namespace pellurix
