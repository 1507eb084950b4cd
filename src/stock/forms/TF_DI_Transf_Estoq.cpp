/*
 * Runs the screen that reports stock transfers between an origin and a destination branch over a
 * period. The constructor lays out the filters and sets starting branches, but leaves the dates
 * for the user. The first time the screen is shown, it warns about branches without a nickname.
 * monta checks the dates, fetches the transfers behind a wait window, passes the audit step and
 * gives rows and heading texts to layoutEscolhido; any failure on the way returns nullopt.
 */
#include "stock/forms/TF_DI_Transf_Estoq.h"

#include "shared/data/SqlGenerico.h"
#include "shared/forms/Espera.h"
#include "shared/forms/MascaraCampo.h"
#include "shared/mensagens/ExibeMsg.h"
#include "stock/RelatoriosEstoque.h"
#include "stock/Transferencia.h"
#include "stock/forms/CamposFilial.h"
#include "stock/forms/LayoutsEstoque.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>

namespace pellurix {

using namespace estoque;

namespace {

QLineEdit* campo(const char* nome, QWidget* pai)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    return e;
}

// An empty, incomplete or impossible date comes back as an invalid QDate, and monta depends on
// that to refuse the period.
QDate dataDoCampo(const QLineEdit* campo)
{
    return QDate::fromString(campo->text(), QStringLiteral("dd/MM/yyyy"));
}

} // namespace

TF_DI_Transf_Estoq::TF_DI_Transf_Estoq(QWidget* pai)
    : TelaRelatorioEstoque(QStringLiteral("F_DI_Relat_Transf_Estoq"),
        QStringLiteral("Relatório de Transferências de Estoque entre filiais (F_DI_Relat_Transf_Estoq)"), pai)
{
    C_DataInicial = campo("C_DataInicial", this);
    C_DataFinal = campo("C_DataFinal", this);
    for (QLineEdit* d : { C_DataInicial, C_DataFinal })
        Definir_Mascara(d, QStringLiteral("99/99/9999;_"));
    C_FilialOrigem = campo("C_FilialOrigem", this);
    C_NomeOrigem = campo("C_NomeOrigem", this);
    C_FilialDestino = campo("C_FilialDestino", this);
    C_NomeDestino = campo("C_NomeDestino", this);
    auto* consultaOrigem = new QPushButton(QStringLiteral("..."), this);
    auto* consultaDestino = new QPushButton(QStringLiteral("..."), this);
    filtros->addWidget(new QLabel(QStringLiteral("Período da Transferências"), this), 0, 0);
    filtros->addWidget(C_DataInicial, 0, 1);
    filtros->addWidget(C_DataFinal, 0, 2);
    adicionaFiltroFilial(
        1, QStringLiteral("Filial Origem"), C_FilialOrigem, C_NomeOrigem, consultaOrigem, NomeDaFilial::Apelido);
    adicionaFiltroFilial(
        2, QStringLiteral("Filial Destino"), C_FilialDestino, C_NomeDestino, consultaDestino, NomeDaFilial::Apelido);
    listaLayouts(QStringLiteral("Transf_Estoque"));
    adicionaBotoes(QStringLiteral("Visualizar"), QStringLiteral("Email "), QStringLiteral("PDF"));
    // The origin starts at branch 1 and the destination at the value MostraCampo_Max brings from
    // FILIAIS.CODIGO, so both branches are filled in when the screen opens.
    C_FilialOrigem->setText(QStringLiteral("1"));
    C_FilialDestino->setText(MostraCampo_Max(QStringLiteral("FILIAIS"), QStringLiteral("CODIGO")));
}

// A widget gets a show event each time it is shown again, so m_apelidosVerificados limits the
// nickname check to the first one for this object.
void TF_DI_Transf_Estoq::showEvent(QShowEvent* evento)
{
    TelaRelatorioEstoque::showEvent(evento);
    if (m_apelidosVerificados)
        return;
    // Set before the query and the messages, so that another show event arriving while a message
    // is open does not start the check again.
    m_apelidosVerificados = true;
    // The report names the branches by nickname: a branch without one is told, and the screen opens all the same.
    QSqlQuery q = Executa_Select(QStringLiteral("select CODIGO from FILIAIS where CODIGO between 1 and 99 and "
                                                "(APELIDO is null or trim(APELIDO) = '') order by CODIGO"));
    // One message per branch, in code order. A null nickname, an empty one and one made only of
    // spaces all count as missing.
    while (q.next())
        ExibeMsg(QStringLiteral("Antes de prosseguir, o campo apelido da filial %1 tem que ser preenchido.")
                     .arg(q.value(0).toInt()),
            QStringLiteral("FALTA CAMPO APELIDO FILIAL"), MsgErro);
}

std::optional<RelatorioBandas> TF_DI_Transf_Estoq::monta(SaidaRelatorio)
{
    // Both dates are required. The user is told, and the focus returns to the first date whichever
    // of the two is wrong.
    if (!dataDoCampo(C_DataInicial).isValid() || !dataDoCampo(C_DataFinal).isValid()) {
        ExibeMsg(QStringLiteral("Preencha corretamente a data inicial e |a data final, para a emissão do relatório."),
            QStringLiteral("ERRO INTERVALO DE DATAS"), MsgErro);
        C_DataInicial->setFocus();
        return std::nullopt;
    }
    QList<LinhaRelatorioTransferencia> linhas;
    // The wait window is closed on the normal path and again in the handler, before the error
    // message opens. A new exit inside this block would have to close it too.
    try {
        Mostra_TEFAguarde(QStringLiteral("Filtrando registros do relatório ..."));
        // The branch codes are passed on as Filial_Digitada returns them, with no check on this
        // screen.
        linhas = Seleciona_Transferencias(dataDoCampo(C_DataInicial), dataDoCampo(C_DataFinal),
            Filial_Digitada(C_FilialOrigem->text()), Filial_Digitada(C_FilialDestino->text()));
        Fecha_TEFAguarde();
    } catch (const std::exception& erro) {
        Fecha_TEFAguarde();
        ExibeMsg(QStringLiteral("Erro no Filtro de Registros do Relatório.|") + QString::fromUtf8(erro.what()),
            QStringLiteral("ERRO EMITIR RELATÓRIO"), MsgErro);
        return std::nullopt;
    }
    if (linhas.isEmpty()) {
        ExibeMsg(QStringLiteral("Nenhuma transferencia foi encontrada."),
            QStringLiteral("RELATORIO DE TRANSFERENCIA DE ESTOQUE"), MsgErro);
        return std::nullopt;
    }
    // Runs only when transfers were found; a false result stops the report before any layout is
    // built.
    if (!Audita_Relatorio(QStringLiteral("EMITIU RELATÓRIO DE TRANSFERENCIA DE ESTOQUE ENTRE FILIAIS"),
            QStringLiteral("RELATORIO DE TRANSFERENCIA DE ESTOQUE")))
        return std::nullopt;
    // Built from the fields as they stand: origin 1 named Centro and destination 3 named Norte
    // start as "Filial Origem: 1-Centro", followed by six spaces and "Filial Destino: 3-Norte".
    const QString filiais = QStringLiteral("Filial Origem: ") + C_FilialOrigem->text() + QLatin1Char('-')
        + C_NomeOrigem->text() + QStringLiteral("      Filial Destino: ") + C_FilialDestino->text() + QLatin1Char('-')
        + C_NomeDestino->text();
    const QString periodo
        = QStringLiteral("Período:") + C_DataInicial->text() + QStringLiteral(" a ") + C_DataFinal->text();
    return layoutEscolhido(linhas, filiais, periodo);
}

bool TF_DI_Transf_Estoq::exigeImpressora(SaidaRelatorio saida) const
{
    return saida == SaidaRelatorio::Imprimir; // a preview and an export need no printer
}

QString TF_DI_Transf_Estoq::arquivoExportacao(FormatoExportacao formato) const
{
    // Only PDF has its own case; any other format gets the .xls name.
    return formato == FormatoExportacao::PDF ? QStringLiteral("RelTransfEstoqueFiliais.pdf")
                                             : QStringLiteral("RelTransfEstoqueFiliais.xls");
}

email::PedidoEmailRelatorio TF_DI_Transf_Estoq::pedidoEmail(const QString& arquivo) const
{
    email::PedidoEmailRelatorio pedido;
    // Only the file is filled in; the other fields of the request keep their defaults.
    pedido.arquivo = arquivo;
    return pedido;
}

} // namespace pellurix
