/*
 * Builds the filter area shared by the issued-notes screens and supplies their client look-up,
 * progress window and title line. A derived screen's constructor runs after the base one, adds its
 * grid and buttons, and calls concluiMontagem last, because that step needs the finished button
 * row. The client functions work on the two fields they are given, and Aplica_Filtro_Cliente is
 * called after a scan to settle whether the report goes on with the client, without it, or not at
 * all.
 */
#include "reports/fiscal/forms/ApoioTelasNotas.h"

#include "platform/Relogio.h"
#include "reports/frame/forms/ComponentesFinanceiros.h"
#include "reports/frame/forms/GrupoOpcoes.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/datas/Datas.h"
#include "shared/documentos/CpfCnpj.h"
#include "shared/forms/ConsultasCadastros.h"
#include "shared/forms/Espera.h"
#include "shared/forms/TF_TEFAguarde.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/texto/Texto.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace pellurix::relatorios {

// Lays the filters out in rows 0 to 2 and columns 0 to 5 of the `filtros` grid, so a derived
// screen places its own widgets from row 3 down. The button row does not exist yet at this point,
// which is why the defaults and "Visualizar" wait for concluiMontagem.
TelaNotasDaFilial::TelaNotasDaFilial(
    const QString& nome, const QString& legenda, const QString& sigla, bool clientePorCpfCnpj, QWidget* pai)
    : TelaRelatorio(nome, legenda, QStringLiteral("DIALOGO_IMPRESSAO"), pai)
{
    using financeiro::novoBotao;
    using financeiro::novoEdit;
    auto* intervalo = new QGroupBox(QStringLiteral(" Intervalo "), this);
    auto* grade = new QGridLayout(intervalo);
    C_DataIni = novoEdit("C_DataIni", intervalo, QStringLiteral("99/99/9999;_"));
    C_DataFim = novoEdit("C_DataFim", intervalo, QStringLiteral("99/99/9999;_"));
    grade->addWidget(new QLabel(QStringLiteral("Data inicial"), intervalo), 0, 0);
    grade->addWidget(C_DataIni, 0, 1);
    grade->addWidget(new QLabel(QStringLiteral("Data final"), intervalo), 0, 2);
    grade->addWidget(C_DataFim, 0, 3);
    filtros->addWidget(intervalo, 0, 0, 1, 4);
    // The lambda copies the pointer, since the loop variable is gone by the time Enter is pressed.
    for (QLineEdit* data : { C_DataIni, C_DataFim })
        validarAoEnter(data, [data] { return Valida_Data(data->text(), false); });

    // The screen casts the chosen index straight to FiltroCanceladas, so the order of these
    // options must follow that enum.
    RG_Filtrar_NF_Canceladas = new GrupoOpcoes(QStringLiteral("RG_Filtrar_NF_Canceladas"), QString(),
        { QStringLiteral("Listar todas \"%1\"").arg(sigla), QStringLiteral("Listar somente \"%1\" NÃO canceladas").arg(sigla),
            QStringLiteral("Listar somente \"%1\" canceladas").arg(sigla) },
        this);
    filtros->addWidget(RG_Filtrar_NF_Canceladas, 0, 4, 3, 2);

    C_FilialIni = novoEdit("C_FilialIni", this);
    C_FilialIni->setMaxLength(2);
    C_NomeFilialIni = novoEdit("C_NomeFilialIni", this);
    adicionaSeletor(1, 0, QStringLiteral("Filial"), C_FilialIni, C_NomeFilialIni, novoBotao("Btn_FilialIni", this),
        financeiro::seletorFilial());

    C_ClienteFin = novoEdit("C_ClienteFin", this);
    C_NomeClienteFin = novoEdit("C_NomeClienteFin", this);
    auto* botaoCliente = novoBotao("BtnClienteFin", this);
    if (clientePorCpfCnpj)
        C_ClienteFin->setToolTip(QStringLiteral("Informe CPF/CNPJ (Apenas Números)"));
    // Laid out by hand because this field holds a document number and needs its own exit check and
    // look-up.
    filtros->addWidget(
        new QLabel(clientePorCpfCnpj ? QStringLiteral("Cliente (CPF/CNPJ)") : QStringLiteral("Cliente"), this), 2, 0);
    filtros->addWidget(C_ClienteFin, 2, 1);
    filtros->addWidget(C_NomeClienteFin, 2, 2);
    filtros->addWidget(botaoCliente, 2, 3);
    C_NomeClienteFin->setReadOnly(true);
    C_NomeClienteFin->setFocusPolicy(Qt::NoFocus);
    // Without focus of its own, a click on the button does not take the focus from the document
    // field, so the exit check and its box do not come up before the look-up.
    botaoCliente->setFocusPolicy(Qt::NoFocus);
    botaoCliente->setFixedWidth(32);
    connect(C_ClienteFin, &QLineEdit::editingFinished, this,
        [this] { Sai_Do_Cliente_CpfCnpj(C_ClienteFin, C_NomeClienteFin); });
    connect(botaoCliente, &QPushButton::clicked, this,
        [this] { Escolhe_Cliente_CpfCnpj(C_ClienteFin, C_NomeClienteFin); });
}

// Call it once, after the button row has been added to the screen.
void TelaNotasDaFilial::concluiMontagem()
{
    // "Visualizar" fills the list instead of the preview: it is this screen's own button, first in the row.
    BtnVisualizar = new QPushButton(QStringLiteral("Visualizar"), this);
    BtnVisualizar->setObjectName(QStringLiteral("BtnVisualizar"));
    connect(BtnVisualizar, &QPushButton::clicked, this, [this] { VisualizarNotas(); });
    // Relies on the button row being the last item of the screen's layout and a QHBoxLayout; the
    // cast is not checked, so anything added below the row earlier would break it.
    static_cast<QHBoxLayout*>(layout()->itemAt(layout()->count() - 1)->layout())->insertWidget(0, BtnVisualizar);
    BT_ModoGrafico->setObjectName(QStringLiteral("BtnModoGrafico"));

    const QDate hoje = plataforma::hoje();
    // Thirty days back plus today: on 31/03 the period starts on 01/03.
    C_DataIni->setText(hoje.addDays(-30).toString(QStringLiteral("dd/MM/yyyy")));
    C_DataFim->setText(hoje.toString(QStringLiteral("dd/MM/yyyy")));
    C_FilialIni->setText(QString::number(sessao().iCodigoFilial));
    // Setting the text from code does not fire editingFinished, so the branch name has to be asked
    // for here.
    mostraNome(C_FilialIni, C_NomeFilialIni, financeiro::seletorFilial());
    C_DataIni->setFocus();
}

std::optional<Periodo> TelaNotasDaFilial::periodoInformado() const
{
    return Confere_Periodo(C_DataIni->text(), C_DataFim->text(), QStringLiteral("ERRO INTERVALO DE DATAS"));
}

QString TelaNotasDaFilial::tituloEmpresa() const
{
    return Titulo_Empresa_Notas(C_FilialIni->text(), C_DataIni->text(), C_DataFim->text());
}

QString TelaNotasDaFilial::arquivoExportacao(FormatoExportacao formato) const
{
    // Formats other than PDF all get the spreadsheet extension.
    return nomeExportacao() + (formato == FormatoExportacao::PDF ? QStringLiteral(".PDF") : QStringLiteral(".XLS"));
}

QString TelaNotasDaFilial::pastaExportacao() const
{
    // Joined without a separator, so sPastaSistema has to end with one.
    return sessao().sPastaSistema + QStringLiteral("Enviados\\");
}

bool TelaNotasDaFilial::teclasProprias(QKeyEvent* evento)
{
    // Only a bare F8 is taken; with Ctrl, Shift or Alt it goes on to the base class like other
    // keys.
    if (evento->modifiers() == Qt::NoModifier && evento->key() == Qt::Key_F8) {
        VisualizarNotas();
        return true;
    }
    return TelaRelatorio::teclasProprias(evento);
}

void ProgressoNaJanela::abrir(const QString& texto, int maximo)
{
    m_texto = texto;
    Mostra_TEFAguardeProgres(texto, maximo);
}

void ProgressoNaJanela::atualizar(const QString& texto, int posicao)
{
    // An empty text means only the position moved, so the last text shown is kept.
    if (!texto.isEmpty())
        m_texto = texto;
    Atualiza_TEFAguardeProgres(m_texto, posicao);
}

bool ProgressoNaJanela::cancelado()
{
    // No window counts as not cancelled.
    return F_TEFAguardeProgres() && F_TEFAguardeProgres()->Cancelado;
}

void ProgressoNaJanela::fechar()
{
    Fecha_TEFAguardeProgres();
}

void Sai_Do_Cliente_CpfCnpj(QLineEdit* documento, QLineEdit* nome)
{
    documento->setText(Somente_Digitos(documento->text()));
    // An empty field is a valid choice, meaning no client filter, so it clears the name without a
    // box.
    if (documento->text().isEmpty()) {
        nome->clear();
        return;
    }
    // CLIENTES is searched by the masked number, while the field itself keeps digits only.
    nome->setText(MostraCampo_Txt(QStringLiteral("CLIENTES"), QStringLiteral("CGC_CPF"),
        Mascara_CNPJ_CPF(documento->text()), QStringLiteral("NOME")));
    if (nome->text().isEmpty()) {
        ExibeMsg(QStringLiteral("Não foi encontrado cliente com o CPF/CNPJ informado. Verifique."),
            QStringLiteral("CLIENTE NÃO ENCONTRADO"), MsgInformacao);
        // The number stays in the field for correction; an empty name is the only sign that no
        // client was found.
        documento->setFocus();
    }
}

void Escolhe_Cliente_CpfCnpj(QLineEdit* documento, QLineEdit* nome)
{
    const int codigo = Consulta_Cliente(nullptr, nullptr, 0);
    // Nothing was chosen, so both fields keep what they had.
    if (codigo <= 0)
        return;
    documento->setText(Somente_Digitos(MostraCampo_Txt(
        QStringLiteral("CLIENTES"), QStringLiteral("CODIGO_CLIENTE"), QString::number(codigo), QStringLiteral("CGC_CPF"))));
    // Fills the name through the same path as typing; a client with no CPF/CNPJ leaves both fields
    // empty.
    Sai_Do_Cliente_CpfCnpj(documento, nome);
}

bool Aplica_Filtro_Cliente(const QString& clienteDigitado, QString& filtro, const std::function<bool()>& haNotasDoFiltro)
{
    const QString cliente = QString(clienteDigitado).remove(QLatin1Char(' '));
    // `filtro` is left untouched here, so the caller must have cleared it beforehand, as
    // carregaNotas does.
    if (cliente.isEmpty())
        return true;
    // Set before the callback runs, because the callback counts the notes that pass this very
    // filter.
    filtro = cliente;
    if (haNotasDoFiltro())
        return true;
    if (ExibeMsg(QStringLiteral("Não foi encontrado registros com esse cliente!|Deseja imprimir relatório sem esse "
                                "cliente?"),
            QStringLiteral("RELATÓRIOS"), MsgPergunta)
        == RespSim) {
        filtro.clear();
        return true;
    }
    // `filtro` still holds the client after a refusal; dropping the scanned notes is up to the
    // caller.
    return false;
}

QString Titulo_Empresa_Notas(const QString& filial, const QString& inicial, const QString& final)
{
    // The branch is trimmed for the look-up only and printed as typed.
    return filial + QStringLiteral(" - ")
        + Le_Config_Filial_Silencioso(QStringLiteral("TXT"), QStringLiteral("EMPRESA-NOME"), filial.trimmed(), false)
        + QStringLiteral(" / Período : ") + inicial + QStringLiteral(" á ") + final;
}

} // namespace pellurix::relatorios
