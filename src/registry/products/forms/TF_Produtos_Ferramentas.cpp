// The product register's field helpers and tools: sizes, the per-branch stock panel, the NCM and default
// CFOP look-ups, the other-functions list, the maintenance tools, the stock field and the ICMS rate.
#include "registry/products/ComandosProduto.h"
#include "registry/products/EstoquesFiliais.h"
#include "registry/products/FerramentasProduto.h"
#include "registry/products/TamanhosProduto.h"
#include "registry/products/forms/TF_ProReaj.h"
#include "registry/products/forms/TF_Produtos.h"
#include "registry/products/forms/TF_Produtos_CodigoBarras.h"
#include "shared/backup/BackupSilencioso.h"
#include "shared/consultas/Consultas.h"
#include "shared/core/Sessao.h"
#include "shared/core/Win1252.h"
#include "shared/data/SqlGenerico.h"
#include "shared/documentos/Gtin.h"
#include "shared/forms/Formularios.h"
#include "shared/mensagens/Dialogos.h"
#include "shared/mensagens/EstadoInterface.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/Numeros.h"
#include "shared/produtos/CodigosProduto.h"
#include "shared/seguranca/Acesso.h"
#include "shared/seguranca/AutorizacaoTecnica.h"
#include "shared/sistema/AvisoAguarde.h"
#include "shared/texto/Texto.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSaveFile>
#include <QTabWidget>
#include <QToolButton>
#include <QUrl>
#include <algorithm>

namespace pellurix {

namespace {
// Gathers the actions behind the product form's buttons, lists and fields. Most follow one path:
// ask or check access, call a function that does the database work, then tell the result and
// refresh what the form shows. Fields and buttons are found by name in m_controles and m_botoes,
// so those maps must be filled before the methods here run. m_modo decides whether leaving a field
// is checked, and Memo1 is the shared log of the maintenance tools.
const QString kTituloNcmInvalidos = QStringLiteral("NCM's Inválidos");

// Read from the database on each call, and a null name becomes empty text.
QString nomeFilialLogada()
{
    return Consulta_Valor_SQL(QStringLiteral("SELECT NOME FROM FILIAIS WHERE CODIGO = ?"), { sessao().iCodigoFilial })
        .toString();
}
} // namespace

// The list is emptied first so that a refill does not double the sizes. Refilling can leave the
// first size selected, which is why both callers set the index to -1 afterwards.
void TF_Produtos::preencherTamanhos()
{
    auto* tamanhos = static_cast<QComboBox*>(m_controles.value(QStringLiteral("CB_Tamanho")));
    tamanhos->clear();
    tamanhos->addItems(Itens_Tamanhos());
}

// Asks for a description, refuses blanks and duplicates, asks for confirmation and then stores the
// size. The list is read again only after the insertion succeeded.
void TF_Produtos::BtnInserir_TamanhoClick()
{
    QString tamanho;
    Exibe_DialogoBox(
        QStringLiteral("Incluir Tamanho"), QStringLiteral("Descrição"), {}, 5, {}, false, false, {}, tamanho);
    // The dialog reports cancelling through the shared interface state, not through its result, so
    // the flag is read before anything else is shown.
    if (estadoInterface().bDialogoCancelado)
        return;
    // Normalised before the duplicate check, so that the text checked, confirmed and stored is the
    // same: " gg " becomes "GG".
    tamanho = tamanho.trimmed().toUpper();
    if (tamanho.isEmpty())
        return;
    if (Tamanho_Cadastrado(tamanho)) {
        ExibeMsg(QStringLiteral("O tamanho: ") + tamanho + QStringLiteral(" já se encontra cadastrado."),
            QStringLiteral("VALIDAÇÃO DE CADASTRO"), MsgInformacao);
        return;
    }
    if (ExibeMsg(QStringLiteral("Confirma acrescentar este novo Tamanho ao cadastro ? ||") + tamanho,
            QStringLiteral("INCLUSÃO DE TAMANHO"), MsgPergunta)
        != RespSim)
        return;
    if (const auto erro = Inclui_Tamanho(tamanho)) {
        ExibeMsg(erro->mensagem, erro->titulo, MsgErro);
        return;
    }
    preencherTamanhos();
    // Nothing stays selected, so the new size is not given to the current product by itself.
    static_cast<QComboBox*>(m_controles.value(QStringLiteral("CB_Tamanho")))->setCurrentIndex(-1);
    ExibeMsg(QStringLiteral("OK ! Tamanho incluído"), QStringLiteral("INCLUSÃO DE TAMANHO"), MsgInformacao);
}

// The size to exclude is the one showing in the list. Its text is read both for the question and
// for the exclusion, before the list is refilled.
void TF_Produtos::BtnExcluir_TamanhoClick()
{
    auto* lista = static_cast<QComboBox*>(m_controles.value(QStringLiteral("CB_Tamanho")));
    const QString titulo = QStringLiteral("EXCLUSÃO DE TAMANHO");
    if (ExibeMsg(QStringLiteral("Confirma excluir o Tamanho abaixo ? ||") + lista->currentText(), titulo, MsgPergunta)
        != RespSim)
        return;
    // The result has three outcomes: a failure with its message, no failure but nothing excluded,
    // which ends in silence, and an exclusion, which refills the list.
    const ExclusaoTamanho r = Exclui_Tamanho(lista->currentText(), C_Cod->text());
    if (r.falha) {
        // A refusal is shown as information, and another failure as an error.
        ExibeMsg(r.falha->mensagem, r.falha->titulo, r.recusado ? MsgInformacao : MsgErro);
        return;
    }
    if (!r.excluido)
        return;
    preencherTamanhos();
    lista->setCurrentIndex(-1);
    ExibeMsg(QStringLiteral("OK ! Tamanho excluído"), titulo, MsgInformacao);
}

// One box a branch with stock; when they do not fit the captions shrink by how many overflowed.
void TF_Produtos::Mostra_Estoques_Filiais(const QString& codigo)
{
    // The old boxes are removed first. A layout item does not own its widget, so both are deleted;
    // the final stretch has no widget, and deleting null does nothing.
    auto* linha = static_cast<QHBoxLayout*>(pnEstoques->layout());
    while (QLayoutItem* item = linha->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const QList<EstoqueFilial> estoques = Estoques_Filiais(codigo);
    // At least 600 pixels are assumed, so a panel that is still narrow, say 100 pixels before it
    // is laid out, does not shorten all the captions.
    const int largura = std::max(pnEstoques->width(), 600);
    const auto legendas = [&](int nivel) {
        QStringList textos;
        for (const EstoqueFilial& e : estoques)
            textos << Texto_Estoque_Filial(e.apelido, e.filial, e.estoque, nivel);
        return textos;
    };
    const QFontMetrics medida(pnEstoques->font());
    int ocupado = 0;
    int excedentes = 0;
    for (const QString& t : legendas(0)) {
        // Each caption counts 10 pixels more than its text, to leave room for the box around it.
        // With 600 pixels and five captions of 140, the running total goes 150, 300, 450, 600,
        // 750: only the fifth passes the limit, so excedentes is 1.
        ocupado += medida.horizontalAdvance(t) + 10;
        if (ocupado > largura)
            ++excedentes;
    }
    // The count of overflowing captions becomes the shortening level for all of them. The
    // shortened texts are not measured again.
    const QStringList textos = legendas(excedentes);
    // textos was built from estoques in the same order, so one index serves both. Object names
    // start at 1: the first box is lbFilial1.
    for (int i = 0; i < estoques.size(); ++i) {
        auto* caixa = new QLabel(textos[i], pnEstoques);
        caixa->setObjectName(QStringLiteral("lbFilial%1").arg(i + 1));
        caixa->setFrameShape(QFrame::Panel);
        caixa->setMargin(excedentes > 0 ? 2 : 4);
        caixa->setToolTip(QStringLiteral("Estoque Atual na Filial ") + estoques[i].apelido + QLatin1Char('(')
            + QString::number(estoques[i].filial) + QLatin1Char(')'));
        linha->addWidget(caixa);
    }
    linha->addStretch();
    // With no branch to show, the whole panel disappears instead of leaving an empty strip.
    pnEstoques->setVisible(!estoques.isEmpty());
}

// Opens the NCM search and puts the chosen code in the field, then checks that the NCM table has a
// description for it. Without one the user is told and taken to the first tab, while the code
// stays in the field.
void TF_Produtos::Btn_Cons_NCMClick()
{
    const QString campoCodigo = QStringLiteral("TabNCM_CodigosCOD_NCM");
    const RespostaConsulta r = Abre_Consulta(PedidoConsulta { QStringLiteral("TF_Cons_NCM"), {}, { campoCodigo } });
    auto* ncm = m_controles.value(QStringLiteral("C_CodigoMercosul"));
    if (r.resultado == ResultadoOK) {
        const QString codigo = r.campos.value(campoCodigo).toString().trimmed();
        definirTexto("C_CodigoMercosul", codigo);
        if (Consulta_Valor_SQL(QStringLiteral("SELECT DESCRICAO FROM NCM WHERE COD_NCM = ?"), { codigo })
                .toString()
                .isEmpty()) {
            ExibeMsg(QStringLiteral("O código do NCM não foi encontrado na tabela de NCM. Informe um código válido."),
                QStringLiteral("ERRO NCM"), MsgErro);
            Paginas->setCurrentIndex(0);
        }
    }
    // Runs after a choice and after a cancelled search alike. A disabled field cannot take the
    // focus, hence the test.
    if (ncm->isEnabled())
        ncm->setFocus();
}

// Opens the search by itself when the field holds nothing or a plain 0; with another code the user
// just edits it.
void TF_Produtos::C_CodigoMercosulEnter()
{
    const QString ncm = texto("C_CodigoMercosul").trimmed();
    if (ncm.isEmpty() || ncm == QLatin1String("0"))
        Btn_Cons_NCMClick();
}

// Shared by the CFOP fields: campo names the one to fill. Cancelling leaves its content as it was.
void TF_Produtos::consultarCfop(const QString& campo)
{
    const QString coluna = QStringLiteral("TabNat_OperConsCODIGO_NATUREZA");
    const RespostaConsulta r = Abre_Consulta(PedidoConsulta { QStringLiteral("TF_Cons_NatOper"), {}, { coluna } });
    if (r.resultado == ResultadoCancelar)
        return;
    // The form writes CFOPs with a comma, so 5.102 from the search becomes 5,102. C_NomeChange
    // compares against this same form.
    definirTexto(
        campo.toLatin1().constData(), r.campos.value(coluna).toString().replace(QLatin1Char('.'), QLatin1Char(',')));
}

// Checks length alone, not whether the CFOP exists. Outside editing or insertion m_modo is empty
// and nothing is touched.
void TF_Produtos::C_CFOPExit(const QString& campo)
{
    if (m_modo.isEmpty())
        return;
    auto* edit = qobject_cast<QLineEdit*>(m_controles.value(campo));
    edit->setText(edit->text().trimmed());
    // Two wrong CFOPs would send the focus back and forth for ever: the one told keeps it.
    static bool conferindo = false;
    // A CFOP such as 5,102 has five characters, so a sixth makes it invalid. The flag is static,
    // hence shared by all the CFOP fields: while one is being reported, another that loses the
    // focus stays quiet.
    if (edit->text().size() > 5 && !conferindo) {
        conferindo = true;
        ExibeMsg(QStringLiteral("CFOP Inválido, informe novamente."), QStringLiteral("CFOP"), MsgInformacao);
        edit->setFocus();
        conferindo = false;
    }
}

void TF_Produtos::criarFerramentas(QHBoxLayout* botoes)
{
    CB_OutrasFuncoes = new QComboBox(this);
    CB_OutrasFuncoes->setObjectName(QStringLiteral("CB_OutrasFuncoes"));
    CB_OutrasFuncoes->setToolTip(QStringLiteral("Outras funções do menu principal"));
    CB_OutrasFuncoes->setPlaceholderText(QStringLiteral("Outras funções"));
    // The position in this list is the case number in CB_OutrasFuncoesSelect, counted from 0: "01"
    // is case 0 and "05" is case 4. New entries belong at the end, or the cases must be
    // renumbered.
    CB_OutrasFuncoes->addItems({ QStringLiteral("01-Reajuste de preços"), QStringLiteral("02-Zerar estoque TOTAL"),
        QStringLiteral("03-Criar Tabela DBF"), QStringLiteral("04-Exportar Terminal GERTEC (TC506M)"),
        QStringLiteral("05-Substituir NCM's Inválidos") });
    CB_OutrasFuncoes->setCurrentIndex(-1);
    CB_OutrasFuncoes->setMinimumWidth(208);
    // The selection is dropped before the function runs, so the placeholder shows again. The
    // chosen index was passed by value and is not affected by this.
    connect(CB_OutrasFuncoes, &QComboBox::activated, this, [this](int item) {
        CB_OutrasFuncoes->setCurrentIndex(-1);
        CB_OutrasFuncoesSelect(item);
    });
    botoes->addWidget(CB_OutrasFuncoes);
    // The log is in no layout: it has a fixed place over the form and stays hidden until a tool
    // shows it.
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setGeometry(5, 10, 978, 246);
    Memo1->hide();
}

// Runs the function at the given position of the list. Each case returns by itself, and a refusal
// or a cancelled dialog simply leaves the method.
void TF_Produtos::CB_OutrasFuncoesSelect(int item)
{
    const QString filial = QString::number(sessao().iCodigoFilial) + QStringLiteral(" - ") + nomeFilialLogada();
    switch (item) {
    case 0:
        Paginas->setCurrentIndex(0);
        if (Verifica_Acesso(QStringLiteral("PRO_REAJ"), true)) {
            TF_ProReaj reajuste(this);
            reajuste.exec();
            // The list and the product shown read the prices the adjustment stored.
            const QString mostrado = C_Cod->text().trimmed();
            // Reopening the list loses the position, so the product shown before is found again
            // and then loaded with its new prices. With no code on the form, the list alone is
            // refreshed.
            abrirLista();
            if (!mostrado.isEmpty()) {
                posicionarLista(mostrado);
                carregar(mostrado);
            }
        }
        return;
    case 1: {
        Paginas->setCurrentIndex(0);
        const QString titulo = QStringLiteral("ZERAR ESTOQUE TOTAL DE TODOS PRODUTOS");
        ExibeMsg(QStringLiteral("MUITA ATENÇÃO NA PERGUNTA QUE VEM A SEGUIR |CASO SEJA CONFIRMADO, O ESTOQUE DE TODOS "
                                "PRODUTOS |DA SUA FILIAL ")
                + filial + QStringLiteral(" SERÁ ZERADO."),
            titulo, MsgErro);
        const QString pergunta
            = QStringLiteral("MUITA ATENÇÃO!!!! ESTA OPERAÇÃO É IRREVERSÍVEL E VAI ZERAR O ESTOQUE |NÃO "
                             "SÓ DESTE PRODUTO, MÁS DE TODOS OS SEUS PRODUTOS |DA FILIAL ")
            + filial + QStringLiteral(".||Deseja realmente zerar o estoque de |TODOS OS SEUS PRODUTOS ?");
        // The same question is asked twice under different titles, and both need a yes, so one
        // hasty key press does not zero the stock.
        if (ExibeMsg(pergunta, titulo, MsgPergunta) != RespSim
            || ExibeMsg(pergunta, QStringLiteral("ZERAR ESTOQUE"), MsgPergunta) != RespSim)
            return;
        // Access is checked first, and a user who fails it is not asked for the technical
        // authorisation.
        if (!Verifica_Acesso(QStringLiteral("PRO_ZEREST"), true)
            || !Pede_Autorizacao_Tecnica(QStringLiteral("ZERAR TODO O ESTOQUE DA FILIAL ") + filial))
            return;
        // Only after a proven backup, or a manual copy the user confirms.
        if (!Backup_Banco_Zerar_Estoque())
            return;
        // Declared outside the inner block so that the wait notice, which lives as long as that
        // block, is gone before a message is shown.
        std::optional<FalhaComando> falha;
        {
            const AvisoAguardeAberto aguarde(QStringLiteral("Zerando estoque, Aguarde ..."));
            falha = Zerar_estoque_produtos();
        }
        if (falha) {
            ExibeMsg(falha->mensagem, falha->titulo, MsgErro);
            return;
        }
        // The audit entry is written after the zeroing has succeeded. If the entry fails, its
        // error takes the place of the success message, but the stock has already been zeroed.
        if (const auto auditoria = Audita_Zerar_Estoque()) {
            ExibeMsg(auditoria->mensagem, auditoria->titulo, MsgErro);
            return;
        }
        ExibeMsg(QStringLiteral("O estoque foi zerado com sucesso."), QStringLiteral("ESTOQUE ZERADO"), MsgInformacao);
        // The panel still holds the stocks read before the zeroing, so it is built again for the
        // product on the form.
        Mostra_Estoques_Filiais(C_Cod->text().trimmed());
        return;
    }
    // The entry captioned "03-Criar Tabela DBF" leads here. What runs is the clearing of invalid
    // barcodes, and the products themselves are kept.
    case 2: {
        if (ExibeMsg(
                QStringLiteral("Será utilizado uma função interna do sistema para identificar e limpar (deletar) os "
                               "códigos de barras que sejam inválidos, evitando assim rejeição por parte da SEFAZ "
                               "ao tentar enviar uma NFe ou NFCe. O Cadastro do produto não será excluído, apenas "
                               "seu código de barras, você confirma ?"),
                QStringLiteral("LIMPAR CODIGO DE BARRAS INVÁLIDOS"), MsgPergunta)
            == RespNao)
            return;
        Memo1->clear();
        Memo1->show();
        // Memo1 shares its area with other widgets of the form, so it has to be brought to the
        // front to be seen.
        Memo1->raise();
        // The tool reports through the callback, one line at a time, and each line is added to the
        // log on the form.
        Limpa_Codigos_Barras_Invalidos([this](const QString& l) { Memo1->appendPlainText(l); });
        ExibeMsg(QStringLiteral("OK - Concluindo"), QString(), MsgInformacao);
        Memo1->hide();
        return;
    }
    // Exports the products to a text file for the terminal. Duplicated barcodes are dealt with
    // first, since those products are left out of the file.
    case 3: {
        const QString titulo = QStringLiteral("Exportação GERTEC");
        const QList<CodigoBarrasDuplicado> duplicados = Verifica_Codigo_Barras_Duplicados();
        if (!duplicados.isEmpty()) {
            if (ExibeMsg(
                    QStringLiteral("Existem produtos com CÓDIGO DE BARRAS duplicados.|Estes produtos não serão "
                                   "exportados para o Terminal GERTEC.||Deseja visualizar um arquivo com a relação "
                                   "de duplicados para correção??|(OBS: A exportação continuará ao prosseguir)."),
                    QStringLiteral("CÓDIGO DE BARRAS DUPLICADO"), MsgPergunta)
                == RespSim) {
                const QString arquivo
                    = QDir(sessao().sPastaSistema).filePath(QStringLiteral("Codigos_Barras_Duplicados.txt"));
                // QSaveFile writes to a temporary file and puts it in place on commit, so the
                // report is opened only once it is complete. If it cannot be written, the export
                // still goes on to the next question.
                QSaveFile relatorio(arquivo);
                if (relatorio.open(QIODevice::WriteOnly)) {
                    relatorio.write(
                        paraWin1252(Relatorio_Codigos_Barras_Duplicados(duplicados).join(QStringLiteral("\r\n"))));
                    if (relatorio.commit())
                        QDesktopServices::openUrl(QUrl::fromLocalFile(arquivo));
                }
            }
            // The previous question was just about seeing the report. This one decides whether to
            // export, and anything but yes ends it here.
            if (ExibeMsg(QStringLiteral("Deseja continuar a exportação SEM os produtos com CÓDIGO DE BARRAS "
                                        "duplicados?||Sim = Escolha na próxima tela o local para salvar o arquivo "
                                        "exportado.|Não = Cancelar."),
                    QStringLiteral("Deseja continuar?"), MsgPergunta)
                != RespSim)
                return;
        } else {
            ExibeMsg(QStringLiteral("Selecione na próxima tela o local para salvar o arquivo exportado."), titulo,
                MsgInformacao);
        }
        const QString arquivo
            = QFileDialog::getSaveFileName(this, QString(), QStringLiteral("Produtos.txt"), QStringLiteral("*.txt"));
        // Cancelling the file dialog gives an empty name.
        if (arquivo.isEmpty())
            return;
        QStringList linhas;
        {
            const AvisoAguardeAberto aguarde(QStringLiteral("Mensagem ..."));
            linhas = Linhas_Terminal_GERTEC();
        }
        if (linhas.isEmpty())
            return;
        QSaveFile saida(arquivo);
        // The steps stop at the first failure, and without a commit a file already at that place
        // keeps its old content. Lines are joined with CR LF and one more pair closes the last, so
        // A and B are written as A, CR LF, B, CR LF, in Windows-1252.
        if (!saida.open(QIODevice::WriteOnly)
            || saida.write(paraWin1252(linhas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"))) < 0
            || !saida.commit()) {
            ExibeMsg(QStringLiteral("Ocorreu um erro ao tentar salvar o arquivo em: \r\n") + arquivo
                    + QStringLiteral("||Verifique as permissões de gravação no local.||") + saida.errorString(),
                QStringLiteral("Erro ao exportar arquivo GERTEC"), MsgErro);
            return;
        }
        ExibeMsg(QStringLiteral("Arquivo exportado com sucesso em:||") + arquivo, titulo, MsgInformacao);
        return;
    }
    // Counts the products with an invalid NCM, asks for one generic code and gives it to them all.
    // Nothing is changed until that code has been accepted as valid.
    case 4: {
        const int invalidos = Conta_NCM_Invalidos();
        if (invalidos == 0) {
            ExibeMsg(QStringLiteral("Não foram encontrados produtos com NCM's inválidos."), kTituloNcmInvalidos,
                MsgInformacao);
            return;
        }
        if (ExibeMsg(QStringLiteral("Existem ") + QString::number(invalidos)
                    + QStringLiteral(
                        " produto(s) com NCM inválido.||Deseja trocar os NCM's inválidos por um genérico a "
                        "ser informado?||Obs: Informar NCM genérico na próxima tela."),
                QStringLiteral("NCM's inválidos"), MsgPergunta)
            != RespSim)
            return;
        QString ncm;
        Exibe_DialogoBox(QStringLiteral("NCM Genérico"), QStringLiteral("Informe o NCM Genérico abaixo:"), {}, 0, {},
            false, false, {}, ncm);
        // Confirming the dialog with a blank code counts as giving up, the same as cancelling.
        if (estadoInterface().bDialogoCancelado || ncm.trimmed().isEmpty())
            return;
        if (!NCM_Generico_Valido(ncm)) {
            ExibeMsg(QStringLiteral("O NCM informado é inválido."), kTituloNcmInvalidos, MsgInformacao);
            return;
        }
        // Here the failure is plain text rather than a message with its own title, so the title is
        // supplied on the spot.
        if (const auto erro = Substitui_NCM_Invalidos(ncm)) {
            ExibeMsg(QStringLiteral("Ocorreu um erro ao tentar corrigir os NCM's inválidos.|Informe o erro abaixo ao "
                                    "suporte:||")
                    + *erro,
                QStringLiteral("Erro ao corrigir NCM"), MsgInformacao);
            return;
        }
        ExibeMsg(QStringLiteral("NCM's inválidos substituídos com sucesso."), kTituloNcmInvalidos, MsgInformacao);
        return;
    }
    default:
        return;
    }
}

// The maintenance tools first show or hide their log, then ask the maintenance password, typed masked.
bool TF_Produtos::senhaDeManutencao()
{
    Memo1->setVisible(!Memo1->isVisible());
    QString senha;
    Exibe_DialogoBox(
        QStringLiteral("Senha"), QStringLiteral("Senha:"), {}, 7, QStringLiteral("SENHA"), false, false, {}, senha);
    // The typed password is put in capitals before the check. Cancelling gets the same message as
    // a wrong password.
    if (estadoInterface().bDialogoCancelado || !Confere_Senha_Manutencao(senha.toUpper())) {
        ExibeMsg(QStringLiteral("Erro senha"), QString(), MsgInformacao);
        return false;
    }
    return true;
}

// Runs the cleaning of the NCM descriptions with its progress in Memo1. The password step must
// come first, as it is also what shows or hides that log.
void TF_Produtos::Button1Click()
{
    if (!senhaDeManutencao())
        return;
    {
        // The inner block closes the wait notice before the final message appears.
        const AvisoAguardeAberto aguarde(QStringLiteral("Aguarde"));
        try {
            Limpa_Descricoes_NCM([this](const QString& l) { Memo1->appendPlainText(l); });
        } catch (const std::exception&) { // what was done before the error is kept
        }
    }
    ExibeMsg(QStringLiteral("OK"), QString(), MsgInformacao);
}

// Only shows a text and changes nothing, so it asks for no password.
void TF_Produtos::Button2Click()
{
    ExibeMsg(Descricao_NCM_Nao_Usar(), QString(), MsgInformacao);
}

// Follows the same steps as Button1Click, but zeroes the invalid NCMs instead of cleaning
// descriptions.
void TF_Produtos::Button3Click()
{
    if (!senhaDeManutencao())
        return;
    {
        const AvisoAguardeAberto aguarde(QStringLiteral("Aguarde"));
        try {
            Zera_NCM_Invalidos([this](const QString& l) { Memo1->appendPlainText(l); });
        } catch (const std::exception&) { // what was done before the error is kept
        }
    }
    ExibeMsg(QStringLiteral("OK"), QString(), MsgInformacao);
}

// Whether the stock field may be edited is decided by Libera_Edicao_Estoque. The message and the
// permission are separate: a message can come with either answer, so it is shown before the
// permission is tested.
void TF_Produtos::btn_Editar_EstoqueClick()
{
    const EdicaoEstoque edicao = Libera_Edicao_Estoque();
    if (!edicao.mensagem.isEmpty())
        ExibeMsg(edicao.mensagem, QString(), MsgInformacao);
    if (!edicao.liberada)
        return;
    findChild<QLabel*>(QStringLiteral("LbEstoq_da_Filial"))->setText(QStringLiteral("Estoq Acessivel"));
    QWidget* estoque = m_controles.value(QStringLiteral("C_Estoque"));
    estoque->setEnabled(true);
    // The release is also recorded as a property of the widget, apart from its enabled state.
    estoque->setProperty("liberado", true);
}

void TF_Produtos::BtnAlterarICMSClick()
{
    // An enabled save button stands for a product being edited; without it the rate stays locked
    // and no authorisation is asked.
    if (!m_botoes.value(QStringLiteral("BtnGravar"))->isEnabled())
        return;
    if (!Pede_Autorizacao_Tecnica(QStringLiteral("Alterar Alíquota Interna (Estadual) do ICMS")))
        return;
    QWidget* aliquota = m_controles.value(QStringLiteral("RE_Aliq_ICMS_Interna"));
    aliquota->setEnabled(true);
    aliquota->setFocus();
}

// Enables the two group buttons and the duplicate button while a product is edited or inserted,
// and disables them in any other state. It follows the state passed in, not m_modo.
void TF_Produtos::CorEdit(const QString& estado)
{
    const bool digitando = estado == kModoEdicao || estado == kModoInsercao;
    for (const char* nome : { "BtnIncluirGrupo", "BtnExcluirGrupo", "BtnDuplicar" })
        m_botoes.value(QString::fromLatin1(nome))->setEnabled(digitando);
}

} // namespace pellurix

namespace pellurix {

// Tells whether the amount in the field can stay. False means that a barcode was found there, the
// field was reset and the user was told.
bool TF_Produtos::guardaCodigoBarras(const char* campo, const QString& legenda)
{
    auto* edit = qobject_cast<QLineEdit*>(m_controles.value(QString::fromLatin1(campo)));
    // A missing control or a form that is not being edited counts as accepted.
    if (!edit || m_modo.isEmpty())
        return true;
    const QString mensagem = Mensagem_Codigo_Barras_No_Campo(legenda, Valor_Texto_Para_Float(edit->text()));
    if (mensagem.isEmpty())
        return true;
    // Reset before the message, because opening a dialog takes the focus and can fire
    // editingFinished again; that second call then reads 0,00 and not the barcode.
    edit->setText(QStringLiteral("0,00"));
    ExibeMsg(mensagem, Titulo_Codigo_Barras_No_Campo(), MsgErro);
    return false;
}

// The reactions of the fields to leaving them and to Enter: a scanner's reading refused in amount and
// code fields, blanks taken out of the barcode and NCM, its check on Enter, the unit that sells in
// fractions, the long-name warning.
void TF_Produtos::ligarCampos()
{
    // C_Peso and C_DescontoMaximo are also in the code list further down, so each gets two
    // handlers. Qt calls them in the order of connection: the amount check runs first and the
    // other one reads what it left.
    const std::pair<const char*, const char*> valores[] = { { "C_PcoCompra", "Preço de Compra em Real" },
        { "C_CompraDolar", "Preço de Compra em Dolar" }, { "C_PMedio", "Custo Médio" }, { "C_Estoque", "Estoque" },
        { "C_Est_Min", "Estoque Mínimo" }, { "C_Est_Max", "Estoque Máximo" }, { "C_Peso", "Peso" },
        { "C_DescontoMaximo", "Peso" }, // the hidden maximum discount shares the weight's handler
        { "C_QtdeBaixa", "Baixar Qtde" }, { "C_Percent_IPI", "Alíquota de IPI" },
        { "RE_Aliq_ICMS_Interna", "Alíq de ICMS para vendas para dentro do estado" },
        { "C_Indice_ou_Vr_Reduc_BC", "Percentual de redução de Base de Cálculo" }, { "C_Aliq_FCP", "Alíquota FCP" } };
    for (const auto& [campo, legenda] : valores) {
        auto* edit = qobject_cast<QLineEdit*>(m_controles.value(QString::fromLatin1(campo)));
        // The lambda outlives this table, but the pointer is to a string literal, which lasts for
        // the whole program.
        const char* nome = campo;
        const QString texto = QString::fromUtf8(legenda);
        connect(edit, &QLineEdit::editingFinished, this, [this, nome, texto] { guardaCodigoBarras(nome, texto); });
    }
    // Code fields: a barcode read into them is emptied with the field's own message.
    const struct {
        const char* campo;
        const char* texto;
        const char* titulo;
    } codigos[] = { { "C_Grupo", "no campo Grupo.|Por favor, informe o Grupo novamente.", "Validação do Grupo" },
        { "C_SubG", "no campo SubGrupo.|Por favor, informe o SubGrupo novamente.", "Validação do SubGrupo" },
        { "C_GrComissao", "no campo Grupo Comiss.|Por favor, informe o Grupo Comiss. novamente.",
            "Validação da Comissao" },
        { "C_Forn", "no campo Fornecedor.|Por favor, informe o Fornecedor novamente.", "Validação do Fornecedor" },
        { "C_Peso", "no campo Peso.|Por favor, informe o peso novamente.", "Validação do Peso" },
        { "C_DescontoMaximo", "no campo Peso.|Por favor, informe o peso novamente.", "Validação do Peso" } };
    for (const auto& c : codigos) {
        auto* edit = qobject_cast<QLineEdit*>(m_controles.value(QString::fromLatin1(c.campo)));
        const QString texto = QString::fromUtf8(c.texto);
        const QString titulo = QString::fromUtf8(c.titulo);
        connect(edit, &QLineEdit::editingFinished, this, [this, edit, texto, titulo] {
            // The helper's text is empty when the field holds no barcode; otherwise it is placed
            // in the middle of the message, before the field's own ending.
            const QString barras = Texto_Codigo_Barras_No_Campo(edit->text().trimmed());
            if (m_modo.isEmpty() || barras.isEmpty())
                return;
            // Emptied before the message for the same reason as in guardaCodigoBarras, and focused
            // afterwards so the right code can be typed at once.
            edit->clear();
            ExibeMsg(QStringLiteral("Você informou") + barras + texto, titulo, MsgInformacao);
            edit->setFocus();
        });
    }
    auto* barras = qobject_cast<QLineEdit*>(m_controles.value(QStringLiteral("C_CodBarra")));
    // Takes out blanks in the middle too, not just at the ends: "789 123" becomes "789123".
    connect(barras, &QLineEdit::editingFinished, this,
        [barras] { barras->setText(barras->text().remove(QLatin1Char(' '))); });
    validarAoEnter(barras, [barras] {
        QString mensagem, digito;
        // An empty barcode passes, so a product can go without one. The message and the digit
        // returned by the check are not used here.
        if (QString(barras->text()).remove(QLatin1Char(' ')).isEmpty() || Valida_GTIN(barras->text(), mensagem, digito))
            return true;
        ExibeMsg(QStringLiteral("Código de Barras inválido"), QStringLiteral("CÓDIGO DE BARRAS"), MsgErro);
        barras->setFocus();
        return false;
    });
    // A 13-digit number from "789" on in the address or the name is a barcode read into the wrong field.
    const auto codigoBarrasNoTexto = [](const QString& texto) {
        // Looks at 13 characters from the first "789" and needs 13 digits among them. "Rua
        // 7891234567890" is caught; "Rua 789" has just 3 digits, and "789-1234567890" gives 12
        // within the window, so both pass.
        const qsizetype i = texto.indexOf(QLatin1String("789"));
        return i >= 0 && Somente_Digitos(texto.mid(i, 13)).size() > 12;
    };
    auto* endereco = qobject_cast<QLineEdit*>(m_controles.value(QStringLiteral("C_Endereco")));
    // The address is left as typed; the user is told and brought back to correct it.
    connect(endereco, &QLineEdit::editingFinished, this, [endereco, codigoBarrasNoTexto] {
        if (!codigoBarrasNoTexto(endereco->text()))
            return;
        ExibeMsg(QStringLiteral("Você informou um Código de Barras no campo Endereço.|Por favor, verifique."),
            QStringLiteral("Erro Código de Barras"), MsgInformacao);
        endereco->setFocus();
    });
    auto* nome = qobject_cast<QLineEdit*>(m_controles.value(QStringLiteral("C_Nome")));
    // Apostrophes vanish as they are typed. textEdited is sent for the user's edits and not for
    // setText, so this handler does not call itself.
    connect(nome, &QLineEdit::textEdited, this, [nome](const QString& texto) {
        if (texto.contains(QLatin1Char('\'')))
            nome->setText(QString(texto).remove(QLatin1Char('\'')));
    });
    connect(nome, &QLineEdit::editingFinished, this, [nome, codigoBarrasNoTexto] {
        // Done again on leaving, because a name put in by the program does not fire textEdited.
        nome->setText(nome->text().remove(QLatin1Char('\'')));
        if (!codigoBarrasNoTexto(nome->text()))
            return;
        ExibeMsg(QStringLiteral("Você informou um Código de Barras no Nome do Produto.|Por favor, verifique."),
            QStringLiteral("Erro Código de Barras"), MsgInformacao);
        nome->setFocus();
    });
    // Connected after the apostrophe handler, so the length is measured on the name already
    // cleaned.
    connect(nome, &QLineEdit::textEdited, this, [this] { C_NomeChange(); });
    auto* fabricante = qobject_cast<QLineEdit*>(m_controles.value(QStringLiteral("C_Fabric")));
    connect(fabricante, &QLineEdit::editingFinished, this,
        [fabricante] { fabricante->setText(fabricante->text().trimmed()); });
    auto* unidade = static_cast<QComboBox*>(m_controles.value(QStringLiteral("C_Unidade")));
    connect(unidade, &QComboBox::activated, this, [this, unidade] {
        // The marks around each unit make the whole unit match, not a part of it. Choosing KG sets
        // C_FracionarQtde to S, and a unit outside the list, such as UN, sets it to N.
        const bool fraciona
            = Esta_Na_Lista(unidade->currentText().left(6).trimmed(), QStringLiteral("¦DZA¦KG¦LTO¦M2¦M3¦MIL¦MTO¦"));
        definirTexto("C_FracionarQtde", fraciona ? QStringLiteral("S") : QStringLiteral("N"));
    });
}

// Armed by Novo and Alterar: a name beyond 60 characters is told once (a new item may first say it is a
// service, which keeps the warning armed).
void TF_Produtos::C_NomeChange()
{
    // Exactly 60 characters still pass; the 61st brings the warning. A product whose CFOP is 5,933
    // is not warned at all.
    if (!m_avisoNomeLongo || texto("C_Nome").size() <= 60
        || texto("C_CFOP_Para_Dentro").trimmed() == QLatin1String("5,933"))
        return;
    const QString codigo = C_Cod->text().trimmed();
    const bool guardado = !codigo.isEmpty()
        && !Consulta_Valor_SQL(QStringLiteral("SELECT CODIGO FROM PRODUTOS WHERE CODIGO = ?"), { codigo })
                .toString()
                .isEmpty();
    // Asked just for a product not yet in PRODUTOS. Answering service leaves before the flag is
    // cleared, so the next edit of a long name asks again.
    if (!guardado
        && ExibeMsg(QStringLiteral("Você está cadastrando um Produto ou um Serviço/Mão de Obra?"),
               QStringLiteral("Nome do Produto/Serviço"), MsgBotoesTexto, 14, QStringLiteral("Produto"),
               QStringLiteral("Serviço"))
            == RespNao)
        return;
    // Cleared before the message, so this long name is told once until the flag is armed again.
    m_avisoNomeLongo = false;
    ExibeMsg(QStringLiteral("Você está informando mais que 60 caracteres para o nome do produto.||A SEFAZ e o sistema "
                            "aceitam até 120 caracteres, mas é recomendável|manter no máximo 60 para melhor "
                            "visualização em telas e relatórios."),
        QStringLiteral("Nome do Produto"), MsgInformacao);
}

void TF_Produtos::BtnCodBarrasClick()
{
    if (!Verifica_Acesso(QStringLiteral("PRO_BARRAS"), true))
        return;
    // Static, so the pointer is kept between clicks and shared by every product form; QPointer
    // turns null by itself when the label screen is destroyed, so it does not dangle.
    static QPointer<TF_Produtos_CodigoBarras> etiquetas;
    Abre_Formulario(etiquetas, 1, false);
}

} // namespace pellurix
