/*
 * Builds and runs a modal window that ends in one supplier invoice XML, picked from disk or
 * downloaded by branch and access key. Both paths meet in concluir(), which fills m_resultado and
 * closes the window; a path that yields no file leaves it open. Filial has to be set after
 * construction and before showing, because showEvent() selects the branch from it. The result goes
 * out by return value, through a look-up object that answers by field name, or through the shared
 * result the menu entry sets.
 */
#include "purchases/forms/TFDistribuicaoDFe.h"

#include "shared/consultas/Consultas.h"
#include "shared/core/Sessao.h"
#include "shared/forms/Controles.h"
#include "shared/sistema/EscolhaArquivo.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace pellurix::compras {

TFDistribuicaoDFe::TFDistribuicaoDFe(QWidget* pai)
    : FormularioBase(QStringLiteral("FDistribuicaoDFe"), QStringLiteral("CADASTRO"), pai)
{
    setWindowTitle(QStringLiteral("Download XML"));
    resize(485, 235);
    setStyleSheet(QStringLiteral("QDialog { background: white; }"));
    auto* grade = new QGridLayout(this);
    grade->addWidget(new QLabel(QStringLiteral("Filial"), this), 0, 0);
    cbbC_Filial = new QComboBox(this);
    cbbC_Filial->setObjectName(QStringLiteral("cbbC_Filial"));
    grade->addWidget(cbbC_Filial, 1, 0, 1, 2);
    grade->addWidget(new QLabel(QStringLiteral("Chave da NF-e"), this), 2, 0);
    edtChave = new QLineEdit(this);
    edtChave->setObjectName(QStringLiteral("edtChave"));
    // Eleven groups of four digits, two blanks between them; only the digits are read back.
    QStringList grupos;
    for (int i = 0; i < 11; ++i)
        grupos << QStringLiteral("0000");
    // Eleven groups give 44 digit slots, and "_" marks an empty one. A 0 slot is optional to Qt,
    // so a partly typed key is possible.
    edtChave->setInputMask(grupos.join(QStringLiteral("  ")) + QStringLiteral(";_"));
    grade->addWidget(edtChave, 3, 0, 1, 2);
    btnSelecionar = new QPushButton(QStringLiteral("Selecionar XML"), this);
    btnSelecionar->setObjectName(QStringLiteral("btn3"));
    btnDownload = new QPushButton(QStringLiteral("Download XML"), this);
    btnDownload->setObjectName(QStringLiteral("btn1"));
    btnSelecionar->setAutoDefault(false);
    btnDownload->setAutoDefault(false);
    grade->addWidget(btnSelecionar, 4, 0);
    grade->addWidget(btnDownload, 4, 1);
    auto* nota
        = new QLabel(QStringLiteral("OS XMLS PODEM SER BAIXADOS COM ATÉ 30 DIAS APÓS EMISSÃO PELO FORNECEDOR"), this);
    nota->setWordWrap(true);
    grade->addWidget(nota, 5, 0, 1, 2);
    connect(cbbC_Filial, &QComboBox::activated, this, [this] { Atualiza_Filial(); });
    connect(btnSelecionar, &QPushButton::clicked, this, [this] { selecionarXml(); });
    connect(btnDownload, &QPushButton::clicked, this, [this] { downloadXml(); });
}

// The mask's separating blanks come back in text(), so filtering for digits leaves the bare key;
// an untouched field gives an empty string.
QString TFDistribuicaoDFe::chaveDigitada() const
{
    QString digitos;
    for (const QChar c : edtChave->text())
        if (c.isDigit())
            digitos += c;
    return digitos;
}

void TFDistribuicaoDFe::showEvent(QShowEvent* evento)
{
    FormularioBase::showEvent(evento);
    Preenche_Combo_Filiais(sessao().iCodigoFilial, cbbC_Filial, false);
    // The caller's branch when it is one of the list, else the logged one the list stands on.
    const int posicao = cbbC_Filial->findText(
        QString::number(Filial).rightJustified(3, QLatin1Char('0')) + QStringLiteral(" - "), Qt::MatchStartsWith);
    // Branch 7 is searched as "007 - ", the prefix form that Atualiza_Filial() later cuts back to
    // 7.
    if (Filial > 0 && posicao >= 0)
        cbbC_Filial->setCurrentIndex(posicao);
    // setCurrentIndex() does not emit activated, so Filial must be refreshed by hand here.
    Atualiza_Filial();
    edtChave->setFocus();
    edtChave->setCursorPosition(0);
}

// Relies on list entries starting with a three-digit code; an empty list gives 0.
void TFDistribuicaoDFe::Atualiza_Filial()
{
    Filial = cbbC_Filial->currentText().left(3).toInt();
}

void TFDistribuicaoDFe::selecionarXml()
{
    const QString arquivo = Escolhe_Arquivo(
        { QStringLiteral("Selecione a NFe"), sessao().sPastaSistema + QStringLiteral("XmlFornecedor\\"),
            QStringLiteral("Arquivos XML (*.XML)|*.XML|Arquivos NFE (*-nfe.XML)|*-nfe.XML|Todos os Arquivos (*.*)|*.*"),
            {} });
    if (!arquivo.isEmpty())
        concluir(arquivo);
}

// Without a file the window stays open and focus returns to the key for another try.
void TFDistribuicaoDFe::downloadXml()
{
    const QString arquivo = Download_XML(Filial, chaveDigitada());
    if (!arquivo.isEmpty()) {
        concluir(arquivo);
        return;
    }
    m_resultado.xmlSelecionado = false;
    m_resultado.arquivoXml.clear();
    edtChave->setFocus();
}

// The result must be complete before accept(), since Abre_DistribuicaoDFe() reads it once exec()
// returns. The key is whatever the field holds, even when the file came from disk.
void TFDistribuicaoDFe::concluir(const QString& arquivo)
{
    m_resultado.xmlSelecionado = true;
    m_resultado.arquivoXml = arquivo;
    m_resultado.filial = Filial;
    m_resultado.posicaoFilial = cbbC_Filial->currentIndex();
    m_resultado.chave = chaveDigitada();
    accept();
}

// Returns a copy, as the window dies here. Closing without a file shows in xmlSelecionado, not in
// exec()'s ignored code.
ResultadoDistribuicaoDFe Abre_DistribuicaoDFe(int filial)
{
    TFDistribuicaoDFe tela;
    tela.Filial = filial;
    tela.exec();
    return tela.resultado();
}

namespace {

// The purchase screen's "Importar XML" opens the window as a look-up: the branch in, the chosen file out.
class ConsultaDistribuicaoDFe : public FormularioConsulta {
public:
    void ajustar(const QVariantMap& ajustes) override { m_filial = ajustes.value(QStringLiteral("Filial")).toInt(); }
    // Answers ResultadoOK even when the user gave up; callers must look at XMLSelecionado.
    int executar() override
    {
        m_resultado = Abre_DistribuicaoDFe(m_filial);
        return ResultadoOK;
    }
    // Names match exactly, case included; an unknown one gives an invalid QVariant.
    QVariant campo(const QString& nome) const override
    {
        if (nome == QLatin1String("XMLSelecionado"))
            return m_resultado.xmlSelecionado;
        if (nome == QLatin1String("ArquivoXML"))
            return m_resultado.arquivoXml;
        if (nome == QLatin1String("Filial"))
            return m_resultado.filial;
        if (nome == QLatin1String("cbbC_Filial.ItemIndex"))
            return m_resultado.posicaoFilial;
        if (nome == QLatin1String("edtChave"))
            return m_resultado.chave;
        return {};
    }

private:
    int m_filial = 0;
    ResultadoDistribuicaoDFe m_resultado;
};

} // namespace

void registrarTelaDistribuicaoDFe(const std::function<void(const QString&, std::function<void()>)>& alvoMenu)
{
    registrarFormularioConsulta(kTelaDistribuicaoDFe, [] { return std::make_unique<ConsultaDistribuicaoDFe>(); });
    alvoMenu(kTelaDistribuicaoDFe, [] {
        // Clears the previous opening's result, so it cannot be taken for this one's while the
        // window is up.
        Define_Resultado_DistribuicaoDFe({});
        Define_Resultado_DistribuicaoDFe(Abre_DistribuicaoDFe(Filial_Pedida_DistribuicaoDFe()));
    });
}

} // namespace pellurix::compras
