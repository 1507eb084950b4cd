/*
 * Opens look-up screens by name and turns their answers into codes, names written to edits, or
 * text. A request carries the screen name, the fields wanted back and optional settings; abrir
 * sends it through Abre_Consulta, and the answer's close result decides whether its fields are
 * read at all. The helpers codigo and codigoENome cover the two common shapes, differing in what a
 * cancelled look-up answers. The last two routines open screens purely to show data, so they
 * prepare settings first and ignore the answer.
 */
#include "shared/forms/ConsultasCadastros.h"

#include "platform/Caminhos.h"
#include "shared/consultas/Consultas.h"
#include "shared/core/Sessao.h"
#include "shared/core/Win1252.h"
#include "shared/data/SqlGenerico.h"
#include "shared/mensagens/ExibeMsg.h"

#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>

namespace pellurix {

namespace {
// Takes the fields before the settings, since most callers have no settings; PedidoConsulta is
// filled in the other order, so keep the two apart when changing either.
RespostaConsulta abrir(const QString& formulario, const QStringList& campos, const QVariantMap& ajustes = {})
{
    return Abre_Consulta(PedidoConsulta { formulario, ajustes, campos });
}

// The code of a chosen row as the caller's integer; `seCancelado` otherwise.
int codigo(const RespostaConsulta& r, const QString& campo, bool qualquerFechamento, int seCancelado)
{
    // With qualquerFechamento any result but ResultadoCancelar is a choice; without it ResultadoOK
    // alone is. A choice whose field is absent or not numeric gives 0 from toInt, not seCancelado.
    const bool escolheu = qualquerFechamento ? r.resultado != ResultadoCancelar : r.resultado == ResultadoOK;
    return escolheu ? r.campos.value(campo).toInt() : seCancelado;
}

// Must keep the same rule as codigo above, or the look-ups built on codigoENome would judge a
// close differently.
bool escolheu(const RespostaConsulta& r, bool qualquerFechamento)
{
    return qualquerFechamento ? r.resultado != ResultadoCancelar : r.resultado == ResultadoOK;
}

// The cast lets callers pass null or another kind of widget: both fail it and nothing is written.
void escrever(QWidget* edit, const QVariant& valor)
{
    if (auto* campo = qobject_cast<QLineEdit*>(edit))
        campo->setText(valor.toString());
}

// Look-ups that write code and name into two edits and answer the code.
int codigoENome(const QString& formulario, const QString& campoCodigo, const QString& campoNome, QLineEdit* editCodigo,
    QLineEdit* editNome, bool qualquerFechamento)
{
    // Both fields are requested here because the answer is read back by these same names below.
    const RespostaConsulta r = abrir(formulario, { campoCodigo, campoNome });
    // Leaving before the first write keeps the caller's edits as they were. The 0 answered here is
    // also what a code that does not convert to a number gives.
    if (!escolheu(r, qualquerFechamento))
        return 0;
    escrever(editCodigo, r.campos.value(campoCodigo));
    escrever(editNome, r.campos.value(campoNome));
    return r.campos.value(campoCodigo).toInt();
}
} // namespace

int Consulta_Vendedor(bool tablet)
{
    // One constant serves as the field requested and the field read, so the two cannot drift
    // apart.
    const QString campo = QStringLiteral("TabVendedoresCODIGO");
    return codigo(
        abrir(tablet ? QStringLiteral("TF_Cons_Vendedor_Tablet") : QStringLiteral("TF_Cons_Vendedor"), { campo }),
        campo, false, -1);
}

int Consulta_Profissional()
{
    const QString campo = QStringLiteral("TabTecnicoCODIGO");
    return codigo(abrir(QStringLiteral("TF_Cons_Tecnico"), { campo }), campo, false, -1);
}

int Consulta_Profissional_Obrigatoria()
{
    const QString campo = QStringLiteral("TabTecnicoCODIGO");
    // Sends the cancel button's Enabled setting as false. The result is still checked, so a close
    // without ResultadoOK answers -1 and callers must be ready for it.
    return codigo(
        abrir(QStringLiteral("TF_Cons_Tecnico"), { campo }, { { QStringLiteral("B_Cancelar.Enabled"), false } }), campo,
        false, -1);
}

int Consulta_Entregador(bool tablet)
{
    const QString campo = QStringLiteral("TabEntregadorCODIGO");
    return codigo(
        abrir(tablet ? QStringLiteral("TF_Cons_Entregador_Tablet") : QStringLiteral("TF_Cons_Entregador"), { campo }),
        campo, false, -1);
}

void Consulta_Produto(QString& resultado)
{
    // Cleared before the screen opens, so a code left from an earlier call cannot pass for a new
    // choice.
    resultado.clear();
    const QString campo = QStringLiteral("TabProdutosConsCODIGO");
    const RespostaConsulta r
        = abrir(QStringLiteral("TF_Cons_Produtos_PC"), { campo }, { { QStringLiteral("Tag"), 99 } });
    // The code is handed over as text, without the integer conversion the other look-ups make.
    if (r.resultado == ResultadoOK)
        resultado = r.campos.value(campo).toString();
}

void Abre_Consulta_Produtos()
{
    // No fields are requested and the answer is dropped: a row chosen here has no effect on the
    // caller.
    abrir(QStringLiteral("TF_Cons_Produtos_PC"), {});
}

int Consulta_Filial(QLineEdit* codigo, QLineEdit* nome)
{
    // The final false means that a close other than ResultadoOK leaves both edits alone and
    // answers 0.
    return codigoENome(QStringLiteral("TF_Cons_Filiais"), QStringLiteral("TabFiliaisConsCODIGO"),
        QStringLiteral("TabFiliaisConsNOME"), codigo, nome, false);
}

void Consulta_Filial_MaskEdit(QLineEdit* codigo, QLineEdit* nome)
{
    Consulta_Filial(codigo, nome);
}

void Consulta_Natureza_Operacao(QLineEdit* codigo, QLineEdit* nome)
{
    // The code that codigoENome answers is dropped, so a caller can learn of a choice only from
    // the edits.
    codigoENome(QStringLiteral("TF_Cons_NatOper"), QStringLiteral("TabNat_OperConsCODIGO_NATUREZA"),
        QStringLiteral("TabNat_OperConsNOME"), codigo, nome, false);
}

int Consulta_Grupo_Servicos(QLineEdit* codigo, QLineEdit* nome)
{
    return codigoENome(QStringLiteral("TF_Cons_GruposDeServicos"), QStringLiteral("TabGr_ServConsCODIGO"),
        QStringLiteral("TabGr_ServConsNOME"), codigo, nome, false);
}

int Consulta_SubGrupo_Produtos(QLineEdit* codigo, QLineEdit* nome)
{
    return codigoENome(QStringLiteral("TF_Cons_SubGruposDeProd"), QStringLiteral("TabSubG_PrConsCODIGO"),
        QStringLiteral("TabSubG_PrConsNOME"), codigo, nome, false);
}

int Consulta_Fornecedor()
{
    const QString campo = QStringLiteral("TabForneceConsCODIGO");
    return codigo(abrir(QStringLiteral("TF_Cons_Fornece"), { campo }), campo, false, -1);
}

// Does the work of codigoENome itself because it takes plain widgets and may send a height,
// neither of which that helper accepts.
int Consulta_Cliente(QWidget* codigo, QWidget* nome, int altura)
{
    const QString campoCodigo = QStringLiteral("TabClientesConsCODIGO_CLIENTE");
    const QString campoNome = QStringLiteral("TabClientesConsNOME");
    QVariantMap ajustes;
    // Height is left out of the request when 0, instead of being sent as a zero height.
    if (altura != 0)
        ajustes.insert(QStringLiteral("Height"), altura);
    const RespostaConsulta r = abrir(QStringLiteral("TF_Cons_Clientes"), { campoCodigo, campoNome }, ajustes);
    if (r.resultado != ResultadoOK)
        return 0;
    escrever(codigo, r.campos.value(campoCodigo));
    escrever(nome, r.campos.value(campoNome));
    return r.campos.value(campoCodigo).toInt();
}

int Consulta_Funcionario(QLineEdit* codigo, QLineEdit* nome)
{
    // The final true accepts any close but ResultadoCancelar, unlike the branch and group
    // look-ups.
    return codigoENome(QStringLiteral("TF_Cons_Funcionarios"), QStringLiteral("TabFuncionaConsCODIGO"),
        QStringLiteral("TabFuncionaConsNOME"), codigo, nome, true);
}

int Consulta_Andamento_OS(QLineEdit* codigo, QLineEdit* nome)
{
    return codigoENome(QStringLiteral("TF_Cons_AndaOS"), QStringLiteral("TabAndaOSConsCODIGO"),
        QStringLiteral("TabAndaOSConsNOME"), codigo, nome, true);
}

int Consulta_Conta_Caixa(int modo)
{
    const QString campo = QStringLiteral("TabContasConsCONTA");
    // Cancelling answers 0 here, not the -1 of the other look-ups that answer a code without
    // writing edits.
    return codigo(
        abrir(QStringLiteral("TF_Cons_ContasCaixa"), { campo }, { { QStringLiteral("Modo"), modo } }), campo, true, 0);
}

bool Exibe_Giro_De_Vendas(const QString& titulo, int relatorio, QString& tipoRelatorioDoMenu)
{
    Q_UNUSED(relatorio) // the screen chooses by the menu's kind of report
    abrir(QStringLiteral("TF_DI_GiroDeVendas_Tela"), {},
        { { QStringLiteral("Caption"), titulo }, { QStringLiteral("TipoRelatorio"), tipoRelatorioDoMenu } });
    // Cleared after the screen has taken the value through its settings, so the same kind is not
    // reused by a later call unless the caller sets it again.
    tipoRelatorioDoMenu.clear();
    return false;
}

bool Exibe_Campos_Extras_Pedido(int chaveTabela)
{
    // Everything the screen shows is gathered in this map before it opens: the titles, the whole
    // memo and its separate lines.
    QVariantMap ajustes;
    const QString arquivo = sessao().sPastaSistema + QStringLiteral("Matriz\\TitulosCampos_ObsExtensa.txt");
    QFile titulos(plataforma::caminhoLocal(arquivo));
    // A file that exists but cannot be opened gets the same message as an absent one. In both
    // cases the screen still opens, without the titles setting.
    if (titulos.exists() && titulos.open(QIODevice::ReadOnly))
        ajustes.insert(QStringLiteral("M_TitulosCamposExtras_Memo_NaVenda"), deWin1252(titulos.readAll()));
    else
        ShowMessage(QStringLiteral("Nao encontrado o arquivo ") + arquivo);
    const QString memo = MostraCampo_Txt(QStringLiteral("VEN_EXTRAS"), QStringLiteral("CHAVE_TABELA"),
        QString::number(chaveTabela), QStringLiteral("CAMPOS_EXTRAS_MEMO"));
    ajustes.insert(QStringLiteral("C_CamposExtra_Memo_TMP"), memo);
    // The pair \r\n stands first in the pattern so that a Windows line break counts once; with \r
    // or \n tried first it would yield an extra empty line.
    QStringList linhas = memo.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    // A final break leaves an empty last piece, which is not a line: "A\r\nB\r\n" splits into "A",
    // "B" and "", and two lines remain.
    if (!memo.isEmpty() && linhas.last().isEmpty())
        linhas.removeLast();
    // All 25 settings are sent, named C_EditCampoExtra01 to C_EditCampoExtra25, with the number
    // padded to two digits. With two lines in the memo, 01 and 02 get text and value(i) supplies
    // an empty string for the rest.
    for (int i = 0; i < 25; ++i)
        ajustes.insert(QStringLiteral("C_EditCampoExtra%1").arg(i + 1, 2, 10, QLatin1Char('0')),
            memo.isEmpty() ? QString() : linhas.value(i));
    abrir(QStringLiteral("TF_VenOrca_Extras"), {}, ajustes);
    return true;
}

} // namespace pellurix
