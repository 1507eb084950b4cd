// The product register's new product: the defaults a new product starts from, the barcode read first
// (a product already registered under it is shown instead), the group-1 price row and the code rules.
#include "registry/products/ComandosProduto.h"
#include "registry/products/GravacaoProduto.h"
#include "registry/products/PrecosProduto.h"
#include "registry/products/forms/TF_Produtos.h"
#include "shared/config/Configuracao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/documentos/Gtin.h"
#include "shared/fiscal/RegrasFiscais.h"
#include "shared/seguranca/Acesso.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>

namespace pellurix {

namespace {

bool configLigada(const char* chave)
{
    return Le_Config_Silencioso(QStringLiteral("TXT"), QString::fromLatin1(chave), false).trimmed()
        == QLatin1String("S");
}

} // namespace

void TF_Produtos::valoresPadraoNovo()
{
    definirTexto("C_Tipo", QStringLiteral("PRODUTO"));
    definirTexto("C_Desat", QStringLiteral("N"));
    definirTexto("C_FracionarQtde", QStringLiteral("N"));
    definirTexto("C_CFOP_Para_Dentro", QStringLiteral("5,102"));
    definirTexto("C_CFOP_Para_Fora", QStringLiteral("6,102"));
    definirTexto("C_CFOP_Para_Exterior", QStringLiteral("7,102"));
    for (const char* cst : { "CB_CST_PARA_DENTRO", "CB_CST_PARA_FORA" })
        definirTexto(cst, QStringLiteral("000"));
    for (const char* csosn : { "CB_CSOSN_PARA_DENTRO", "CB_CSOSN_PARA_FORA" })
        definirTexto(csosn, QStringLiteral("102"));
    if (auto* tamanho = qobject_cast<QComboBox*>(m_controles.value(QStringLiteral("CB_Tamanho"))))
        tamanho->setCurrentIndex(tamanho->count() > 0 ? 0 : -1);
    // Their names follow the codes.
    for (const char* codigo : { "C_Grupo", "C_SubG", "C_GrComissao", "C_Forn" })
        definirTexto(codigo, QStringLiteral("1"));
    definirTexto("RE_Aliq_ICMS_Interna", Texto_Aliquota_ICMS(Aliquota_ICMS_Interna_Empresa()));
}

void TF_Produtos::linhaPrecoGrupo1()
{
    LinhaPrecoProduto linha = Nova_Linha_Preco();
    linha.grupo = QStringLiteral("1");
    linha.nomeGrupo = Consulta_Valor_SQL(QStringLiteral("SELECT NOME FROM GR_PRECO WHERE CODIGO = 1")).toString();
    mostrarPrecos({ linha });
}

void TF_Produtos::BtnNovoClick()
{
    if (!Verifica_Acesso(QStringLiteral("PRO_NOVO"), true))
        return;
    if (m_todasFiliais)
        btMostrarPrecosClick();
    C_ConsultarRapido->clear();
    limpar();
    m_avisoNomeLongo = true;
    Paginas->setCurrentIndex(0);
    unidadesParaNovo();
    valoresPadraoNovo();
    const QString barras = Solicita_Codigo_Barras().trimmed();
    linhaPrecoGrupo1();
    pnEstoques->hide();
    // A barcode already registered shows that product instead of a new one.
    if (!barras.isEmpty()) {
        const QString existente = Consulta_Valor_SQL(
            QStringLiteral("SELECT FIRST 1 CODIGO FROM PRODUTOS WHERE CODIGO_BARRA = ?"), { barras })
                                      .toString()
                                      .trimmed();
        if (!existente.isEmpty()) {
            m_avisoNomeLongo = false;
            posicionarLista(existente);
            carregar(existente);
            return;
        }
    }
    editando(true, kModoInsercao);
    if (!barras.isEmpty()) {
        definirTexto("C_CodBarra", barras);
    } else {
        m_controles.value(QStringLiteral("C_Nome"))->setFocus();
        setWindowTitle(QStringLiteral("Cadastro de produtos (F_Produtos) "));
    }
    codigoDoNovo();
    Paginas->setCurrentIndex(0);
}

// New and cloned products: the code may be locked by the configuration, or given from the sequence.
void TF_Produtos::codigoDoNovo()
{
    C_Cod->setReadOnly(configLigada("Produtos-NaoPermitirAlterarCodigo"));
    if (configLigada("PRODUTOS-USARSEQUENCIAL"))
        C_Cod->setText(Gera_Proximo_Codigo_Sequencial(sModoEdicao(), C_Cod->text()));
}

// Simples Nacional shows the CSOSN lists and opens the single-phase box; the normal regime shows the
// CST lists.
void TF_Produtos::mostrarCamposDoRegime()
{
    m_simplesNacional
        = Le_Config_Silencioso(QStringLiteral("TXT"), QStringLiteral("Nota_Fiscal_Eletronica_CRT"), false).trimmed()
        == QLatin1String("1");
    const auto mostrarLinha = [this](const char* nome, bool visivel) {
        QWidget* campo = m_controles.value(QString::fromLatin1(nome));
        if (auto* formulario = qobject_cast<QFormLayout*>(campo->parentWidget()->layout()))
            formulario->setRowVisible(campo, visivel);
    };
    for (const char* cst : { "CB_CST_PARA_DENTRO", "CB_CST_PARA_FORA" })
        mostrarLinha(cst, !m_simplesNacional);
    for (const char* csosn : { "CB_CSOSN_PARA_DENTRO", "CB_CSOSN_PARA_FORA" })
        mostrarLinha(csosn, m_simplesNacional);
}

// Rules over the plain opening and closing of the fields: the single-phase box of the Simples Nacional
// only, the commission group for those with its right, the average cost left to the purchases when the
// system computes it.
void TF_Produtos::camposPorRegraDoModo(bool digitando)
{
    m_controles.value(QStringLiteral("chkMonofasico"))->setEnabled(digitando && m_simplesNacional);
    const bool comissao = digitando && Verifica_Acesso(QStringLiteral("PRO_ALT_GRCOMIS"), false);
    auto* grupoComissao = static_cast<QLineEdit*>(m_controles.value(QStringLiteral("C_GrComissao")));
    grupoComissao->setEnabled(comissao);
    grupoComissao->setReadOnly(!comissao);
    if (QToolButton* consulta = m_botoes.value(QStringLiteral("Btn_ConsGrupoComiss")))
        consulta->setEnabled(comissao);
    const bool custoCalculado = configLigada("Produtos-CalcularCustoMedio");
    auto* custoMedio = static_cast<QLineEdit*>(m_controles.value(QStringLiteral("C_PMedio")));
    custoMedio->setReadOnly(custoCalculado);
    custoMedio->setFocusPolicy(custoCalculado ? Qt::NoFocus : Qt::StrongFocus);
}

} // namespace pellurix
