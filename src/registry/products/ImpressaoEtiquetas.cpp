/*
 * Turns the rows of the label screen into a printer file and delivers it. Gera_Etiquetas comes
 * first: it checks and completes the rows, lets Rota_Etiqueta choose between a template and a
 * fixed layout, and answers the path of the file written. The caller keeps that path and hands it
 * to Imprime_Etiquetas or Abre_Arquivo_Etiquetas, which check that the file still exists before
 * using it. On a remote installation all three also pass the file to Envia_Etiquetas_Remoto. An
 * empty path means that nothing was generated, and Apaga_Arquivos_Etiquetas clears the folder at
 * the end.
 */
#include "registry/products/ImpressaoEtiquetas.h"

#include "platform/Relogio.h"
#include "registry/products/ModelosEtiqueta.h"
#include "registry/products/ProdutoEtiqueta.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/impressao/ImpressaoRemota.h"
#include "shared/impressao/SaidaTexto.h"
#include "shared/ini/ArquivoIni.h"
#include "shared/ini/IniLocal.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/sistema/AbreArquivo.h"
#include "shared/texto/ArquivosSistema.h"
#include "shared/texto/Texto.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>

namespace pellurix {

namespace {

const QString kTituloImprimir = QStringLiteral("IMPRIMIR");
const QString kTituloRemoto = QStringLiteral("IMPRESSÃO REMOTA");

bool ehModelo(const QString& modelo, std::initializer_list<const char*> codigos)
{
    for (const char* c : codigos) {
        if (modelo == QLatin1String(c))
            return true;
    }
    return false;
}

// ValidaCodigoBarras's message.
void avisaSemCodigoBarras(const QString& codigo)
{
    ExibeMsg(QStringLiteral("O produto de código ") + codigo + QStringLiteral(" informado, ") + QStringLiteral("|")
            + QStringLiteral("não possui CÓDIGO DE BARRAS"),
        QStringLiteral("PRODUTO SEM CÓDIGO DE BARRAS"), MsgErro);
}

bool semCodigoBarras(const QString& codigo)
{
    return MostraCampo_Txt(QStringLiteral("PRODUTOS"), QStringLiteral("CODIGO"), codigo, QStringLiteral("CODIGO_BARRA"))
        .trimmed()
        .isEmpty();
}

// Fills the empty columns of the rows that hold a code with the row's first code (one message first).
void preencheCarreirasVazias(QList<LinhaEtiqueta>& linhas)
{
    // Declared outside the loop over the rows so that the box appears once per generation, however
    // many columns are filled.
    bool avisou = false;
    for (LinhaEtiqueta& l : linhas) {
        // Stays at -1 for a row with no code, which is then left as it is. With the codes "", "A1"
        // and "", it becomes 1, and columns 0 and 2 both receive "A1".
        int primeira = -1;
        for (int c = 0; c < 3 && primeira < 0; ++c) {
            if (!l.codigo[c].trimmed().isEmpty())
                primeira = c;
        }
        if (primeira < 0)
            continue;
        for (int c = 0; c < 3; ++c) {
            if (!l.codigo[c].trimmed().isEmpty())
                continue;
            if (!avisou) {
                ExibeMsg(QStringLiteral("As carreiras vazias serão preenchidas com um dos produtos para completar a "
                                        "impressão."),
                    QStringLiteral("Carreiras Vazias"), MsgInformacao);
                avisou = true;
            }
            l.codigo[c] = l.codigo[primeira];
            // The name, price and barcode must follow the copied code, so they are read again.
            // Atualiza_Nome_Produto counts columns from 1, hence c + 1.
            Atualiza_Nome_Produto(l, c + 1);
        }
    }
}

// The template path: the file named by the user and the time, written column by column.
QString geraPorModelo(const QList<LinhaEtiqueta>& linhas, const PedidoEtiquetas& pedido)
{
    const QString impressora = Impressora_Etiqueta(pedido.codigoImpressora);
    FiltroModelosEtiqueta filtro { pedido.modelo, impressora, QStringLiteral("EPL"), sessao().iCodigoFilial };
    QList<ModeloEtiqueta> modelos = Lista_Modelos_Etiqueta(filtro);
    if (modelos.isEmpty()) {
        // A template of the logged branch takes precedence; those of branch 0 are looked for only
        // when the branch has none for this model and printer.
        filtro.filial = 0;
        modelos = Lista_Modelos_Etiqueta(filtro);
    }
    if (modelos.isEmpty()) {
        ExibeMsg(QStringLiteral("Não foi encontrado o modelo de etiqueta para a impressora selecionada.||Contate o "
                                "suporte e informe o ocorrido.||MSG-070620220604600"),
            QStringLiteral("MODELOS DE ETIQUETAS"), MsgInformacao);
        return {};
    }
    // When several templates fit, the first of the list is used. The reference points into the
    // list above, so the list must outlive it.
    const ModeloEtiqueta& modelo = modelos.first();
    const QList<CampoEtiqueta> campos = Campos_Modelo_Etiqueta(modelo.codigo);
    // The name carries the time to the millisecond, so it is built once and the same variable is
    // used for every later write; a second call would answer another name.
    const QString arquivo = Arquivo_Modelo_Etiqueta(pedido.modelo, impressora);
    QFile::remove(arquivo);
    // Called with no lines, ahead of the first label. A failure here ends the generation before
    // any column is handled.
    if (!Grava_Linhas_Etiqueta({}, arquivo))
        return {};
    for (const LinhaEtiqueta& l : linhas) {
        // True for the first column with a code in each row and false for the others, so the
        // header is asked for once per strip even when column 1 is empty.
        bool cabecalho = true;
        for (int c = 0; c < 3; ++c) {
            const QString codigo = l.codigo[c].trimmed();
            if (codigo.isEmpty())
                continue;
            const ResultadoEtiqueta r = Gera_Arquivo_Etiqueta(modelo, campos, ModoEtiqueta::Etiqueta, codigo, cabecalho,
                arquivo, c + 1, pedido.imprimePreco, QStringLiteral("EPL"));
            cabecalho = false;
            // An interruption stops the remaining columns and rows alike. The path is still
            // answered, so Gera_Etiquetas goes on to its own existence check.
            if (r == ResultadoEtiqueta::Interrompida)
                return arquivo;
        }
    }
    return arquivo;
}

ResultadoSaida enviaCopia(const QByteArray& bytes, const DestinoEtiqueta& destino)
{
    switch (destino.tipo) {
    case DestinoEtiqueta::Tipo::Rede:
        return Envia_Rede_Impressao(bytes, destino.host, destino.porta);
    case DestinoEtiqueta::Tipo::Dispositivo:
        return Envia_Dispositivo_Impressao(bytes, destino.nome);
    case DestinoEtiqueta::Tipo::Fila:
        // A queue leaves the switch and is sent by the final return, which also gives the function
        // a result for every value of the type.
        break;
    }
    return Envia_Fila_Impressao(bytes, destino.nome, QStringLiteral("Etiquetas"));
}

} // namespace

bool LinhaEtiqueta::semCodigos() const
{
    return codigo[0].trimmed().isEmpty() && codigo[1].trimmed().isEmpty() && codigo[2].trimmed().isEmpty();
}

// Trims the codes because the layout writer uses each one as the key of its product cache, where
// "A1" and "A1 " would count as two products.
CodigosEtiqueta LinhaEtiqueta::codigos() const
{
    return { codigo[0].trimmed(), codigo[1].trimmed(), codigo[2].trimmed() };
}

// The two digits that open each entry are the code the rest of the printing works with, and
// Nome_Copia_Remota_Etiqueta cuts these texts at " - " and at the comma. Changing an entry's
// punctuation therefore changes the remote copy's name.
const QStringList& Modelos_Etiqueta_Lista()
{
    static const QStringList lista = {
        QStringLiteral("01 - 3 Carreiras,  33mm Larg. X 50mm Alt. - Dupla (Roupas/Calçados)"),
        QStringLiteral("02 - 1 Carreira , 107mm Larg. X 34mm Alt. - Gôndolas"),
        QStringLiteral("03 - 3 Carreiras,  33mm Larg. X 22mm Alt. - Simples"),
        QStringLiteral("04 - 2 Carreiras,  85mm Larg. X 10mm Alt. - Jóias/Óculos"),
        QStringLiteral("05 - 3 Carreiras,  33mm Larg. X 50mm Alt. - Dupla + Nome do Emit/Prod"),
        QStringLiteral("06 - 3 Carreiras,  33mm Larg. X 50mm Alt. - Dupla (Roupas/Calçados) SEM DATA"),
        QStringLiteral("07 - 1 Carreira,  100mm Larg. X 14mm Alt. - Jóias/Óculos Dupla"),
        QStringLiteral("08 - 1 Carreira,    50mm Larg. X 15mm Alt. - Simples Dupla"),
    };
    return lista;
}

const QStringList& Impressoras_Etiqueta_Lista()
{
    static const QStringList lista = { QStringLiteral("01 - Zebra TLP2844"), QStringLiteral("02 - Zebra GC420T"),
        QStringLiteral("03 - Zebra ZD220T") };
    return lista;
}

// An unknown or blank code gives an empty name, which Gera_Etiquetas takes as no printer chosen.
QString Impressora_Etiqueta(const QString& codigo)
{
    if (codigo == QLatin1String("01"))
        return QStringLiteral("TLP2844");
    if (codigo == QLatin1String("02"))
        return QStringLiteral("GC420T");
    if (codigo == QLatin1String("03"))
        return QStringLiteral("ZD220T");
    return {};
}

// A fixed route does not promise that a layout exists. Model "06" on the GC420T is routed here to
// LayoutFixo, finds no entry in the layout table and ends in the "Etiqueta não gerada" box of
// Gera_Etiquetas.
RotaEtiqueta Rota_Etiqueta(const QString& modelo, const QString& impressora)
{
    if (impressora == QLatin1String("ZD220T"))
        return RotaEtiqueta::Modelo;
    if (impressora == QLatin1String("GC420T") && ehModelo(modelo, { "03", "07", "08" }))
        return RotaEtiqueta::Modelo;
    return RotaEtiqueta::LayoutFixo;
}

// The column counts from 1 to 3 and is not checked, so any other value would index outside the
// arrays. The code is upper-cased before the read, so the product is looked up by the same text
// the row keeps.
void Atualiza_Nome_Produto(LinhaEtiqueta& linha, int coluna)
{
    const int i = coluna - 1;
    linha.codigo[i] = linha.codigo[i].toUpper();
    const ProdutoEtiqueta p = Le_Produto_Etiqueta(linha.codigo[i]);
    linha.nome[i] = p.nome.trimmed().toUpper();
    linha.preco[i] = p.preco;
    linha.barras[i] = p.barras;
}

bool Valida_Codigo_Barras(const QString& codigo)
{
    // A blank code passes, because an empty column is allowed on the screen and is filled later by
    // the generation.
    if (codigo.trimmed().isEmpty() || !semCodigoBarras(codigo))
        return true;
    avisaSemCodigoBarras(codigo);
    return false;
}

// The rows are the caller's own list and are changed in place: an empty last row goes and empty
// columns are filled, so the screen can show what was really printed. The barcode check runs
// before either change, so a product without a barcode leaves the rows untouched.
QString Gera_Etiquetas(QList<LinhaEtiqueta>& linhas, const PedidoEtiquetas& pedido)
{
    if (linhas.isEmpty())
        return {};
    // One product without a barcode stops the whole generation, and only the first one found is
    // named. Blank columns are skipped, since they have no product to check.
    for (const LinhaEtiqueta& l : linhas) {
        for (const QString& codigo : l.codigo) {
            if (!codigo.trimmed().isEmpty() && semCodigoBarras(codigo.trimmed())) {
                avisaSemCodigoBarras(codigo.trimmed());
                return {};
            }
        }
    }
    // Only the last row is looked at. Empty rows in the middle stay in the list, and each route
    // deals with them when it writes its strips.
    if (linhas.last().semCodigos())
        linhas.removeLast();
    // Runs before the model and printer are checked, so the filled columns remain in the caller's
    // rows even when one of those choices is missing.
    preencheCarreirasVazias(linhas);
    if (pedido.modelo.isEmpty()) {
        ExibeMsg(QStringLiteral("Escolha modelo etiqueta!"), QStringLiteral("MODELO ETIQUETA"), MsgErro);
        return {};
    }
    const QString impressora = Impressora_Etiqueta(pedido.codigoImpressora);
    if (impressora.isEmpty()) {
        ExibeMsg(QStringLiteral("Escolha modelo impressora!"), QStringLiteral("MODELO IMPRESSORA"), MsgErro);
        return {};
    }
    Pasta_Dados_Etiquetas();
    QString arquivo;
    const RotaEtiqueta rota = Rota_Etiqueta(pedido.modelo, impressora);
    if (rota == RotaEtiqueta::Modelo) {
        arquivo = geraPorModelo(linhas, pedido);
        // The template route has its own box for a missing template, so an empty path returns here
        // without the one at the end, which speaks of a model not developed for the printer.
        if (arquivo.isEmpty())
            return {};
    } else {
        QList<CodigosEtiqueta> codigos;
        for (const LinhaEtiqueta& l : linhas)
            codigos << l.codigos();
        arquivo = Grava_Layout_Fixo_Etiqueta(pedido.modelo, impressora, codigos, pedido.imprimePreco);
    }
    // Both conditions are needed: the path is empty when no fixed layout exists, and the file
    // itself is checked so that success is not announced for a path with nothing behind it.
    if (!arquivo.isEmpty() && QFile::exists(arquivo)) {
        ExibeMsg(QStringLiteral("Etiqueta gerada."), QStringLiteral("Etiquetas"), MsgInformacao);
        Envia_Etiquetas_Remoto(arquivo, pedido, Decimal::fromString(u"100"));
        return arquivo;
    }
    ExibeMsg(QStringLiteral("Etiqueta não gerada, provavelmente o [Modelo de etiqueta] |escolhido não foi desenvolvido "
                            "para este [Modelo de impressora]"),
        QStringLiteral("GERAR ETIQUETA"), MsgErro);
    return {};
}

// The cut to ten characters comes before the blanks are removed, so the result may be shorter:
// "LOJA DO CENTRO" becomes "LOJA DO CE" and then "LOJADOCE". The file names and the patterns of
// Apaga_Arquivos_Etiquetas both use this function, which is what makes them match.
QString Parte_Usuario_Etiqueta()
{
    const QString nome = MostraCampo_Txt(QStringLiteral("FUNCIONA"), QStringLiteral("CODIGO"),
        QString::number(sessao().iCodigoUsuario), QStringLiteral("NOME"));
    QString parte = nome.left(10).trimmed();
    parte.remove(QLatin1Char(' '));
    return Parte_Nome_Arquivo_Etiqueta(parte);
}

// Rota_Etiqueta sends only the ZD220T and the GC420T to a template, so two prefixes are enough.
// They and the order of the parts must stay in step with the patterns in Apaga_Arquivos_Etiquetas.
QString Arquivo_Modelo_Etiqueta(const QString& modelo, const QString& impressora)
{
    const QString prefixo
        = impressora == QLatin1String("ZD220T") ? QStringLiteral("Etiq_ZD220_") : QStringLiteral("Etiq_GC420_");
    return Pasta_Dados_Etiquetas() + prefixo + Parte_Nome_Arquivo_Etiqueta(modelo) + QLatin1Char('_')
        + Parte_Usuario_Etiqueta() + QLatin1Char('_')
        + plataforma::agora().toString(QStringLiteral("yyMMddhhmmsszzz")) + QStringLiteral(".prn");
}

// The forms are tried from the strictest to the loosest: host and port, then a path starting with
// "/", then a queue name, which takes whatever is left. A blank path falls back to the
// workstation's printer.
DestinoEtiqueta Destino_Impressao_Etiqueta(const QString& caminho)
{
    DestinoEtiqueta d;
    const QString texto = caminho.trimmed().isEmpty() ? Caminho_Impressora_Etiqueta_Padrao() : caminho.trimmed();
    static const QRegularExpression rede(QStringLiteral("^([A-Za-z0-9.-]+|\\[[0-9A-Fa-f:.]+\\]):([0-9]{1,5})$"));
    const QRegularExpressionMatch m = rede.match(texto);
    // Five digits can reach 99999, so the range is checked before the conversion to 16 bits.
    // "balcao:9100" is a network printer, while "balcao:70000" fails here and is taken as the name
    // of a queue.
    if (m.hasMatch() && m.captured(2).toInt() > 0 && m.captured(2).toInt() <= 65535) {
        d.tipo = DestinoEtiqueta::Tipo::Rede;
        d.host = m.captured(1);
        // The brackets only keep the colons of an IPv6 host apart from the one before the port;
        // they are not part of the host.
        if (d.host.startsWith(QLatin1Char('[')))
            d.host = d.host.mid(1, d.host.size() - 2);
        d.porta = quint16(m.captured(2).toInt());
        return d;
    }
    if (texto.startsWith(QLatin1Char('/'))) {
        d.tipo = DestinoEtiqueta::Tipo::Dispositivo;
        d.nome = texto;
        return d;
    }
    // A Windows share ("\\PC\etiqueta") names the printer by its share name.
    d.nome = texto.startsWith(QStringLiteral("\\\\")) ? texto.section(QLatin1Char('\\'), -1) : texto;
    return d;
}

// A missing INI file, a missing key and a blank value all lead to the same default name, so the
// answer is never empty.
QString Caminho_Impressora_Etiqueta_Padrao()
{
    const QString ini = Caminho_Ini_Local();
    if (QFile::exists(ini)) {
        const QString caminho
            = ArquivoIni(ini).valor(QStringLiteral("Etiquetas"), QStringLiteral("Caminho_Impressora"), QString()).trimmed();
        if (!caminho.isEmpty())
            return caminho;
    }
    return QStringLiteral("etiqueta");
}

bool Verifica_Arquivo_Etiquetas(const QString& arquivoAtual, const QString& titulo)
{
    if (arquivoAtual.isEmpty()) {
        ExibeMsg(QStringLiteral("Você tem que primeiro clicar em gerar etiquetas."), titulo, MsgErro);
        return false;
    }
    // The path may outlive its file, since the screen keeps it after the generation, so the file
    // is looked for again at each use.
    if (!QFile::exists(arquivoAtual)) {
        ExibeMsg(QStringLiteral("O arquivo de etiquetas não foi encontrado.|Por favor, clique novamente em Gerar "
                                "Etiquetas."),
            titulo, MsgErro);
        return false;
    }
    return true;
}

bool Imprime_Etiquetas(const QString& arquivoAtual, const QString& caminho, const PedidoEtiquetas& pedido)
{
    // On a remote installation local printing goes on only after an explicit yes; any other answer
    // returns before the file is checked or read.
    if (sessao().sInstalacaoRemota == QLatin1String("OK")
        && ExibeMsg(QStringLiteral("ERRO: Seu sistema está configurando como remoto, |portanto não vai funcionar a "
                                   "opção [Imprimir Etiquetas], |use a opção [Abrir arquivo texto] e em seguida mande "
                                   "imprimir. Veja tambem um [Arquivo de Orientações .doc] na pasta "
                                   "|[\\PastaDoSistema\\Utilitarios\\Zebra] |Você deseja prosseguir mesmo sabendo |que "
                                   "não vai funcionar ?"),
               QStringLiteral("SISTEMA REMOTO"), MsgPergunta)
            != RespSim)
        return false;
    if (!Verifica_Arquivo_Etiquetas(arquivoAtual, kTituloImprimir))
        return false;
    QFile f(arquivoAtual);
    if (!f.open(QIODevice::ReadOnly)) {
        ExibeMsg(QStringLiteral("Não foi possível ler o arquivo de etiquetas: ") + f.errorString(), kTituloImprimir,
            MsgErro);
        return false;
    }
    // The file is read once and the same bytes go out for each copy, so a change to it during the
    // printing cannot make the copies differ.
    const QByteArray bytes = f.readAll();
    const DestinoEtiqueta destino = Destino_Impressao_Etiqueta(caminho);
    bool ok = true;
    // A quantity of zero or less sends nothing and still answers true, because only a failed copy
    // clears the result.
    for (int i = 0; i < pedido.quantidade; ++i) {
        const ResultadoSaida r = enviaCopia(bytes, destino);
        if (!r.ok) {
            ExibeMsg(r.erro, kTituloImprimir, MsgErro);
            ok = false;
            // The first failure ends the loop, so a printer that is switched off gives one box and
            // not one for each copy.
            break;
        }
    }
    // Runs after a failed copy too; the remote sending has its own messages and does not change
    // the result answered here.
    Envia_Etiquetas_Remoto(arquivoAtual, pedido, Decimal::fromString(u"100"));
    return ok;
}

bool Abre_Arquivo_Etiquetas(const QString& arquivoAtual, const PedidoEtiquetas& pedido)
{
    const QString titulo = QStringLiteral("Abrir Arquivo");
    if (!Verifica_Arquivo_Etiquetas(arquivoAtual, titulo))
        return false;
    ExibeMsg(QStringLiteral("IMPORTANTE: Para imprimir a etiqueta através do bloco de notas, |Tem que existir "
                            "previamente cadastrado uma impressora do tipo |Genérico/Somente Texto e configurada com "
                            "todas suas margens = 0 |(zeradas), e tem que estar na mesma porta USB da |impressora de "
                            "código de barras. E na hora de imprimir pelo |bloco de notas, deve-se escolher esta "
                            "impressora |[Generico/Somente Texto] .|Veja tambem um [Arquivo de Orientações .doc] na "
                            "pasta |[\\PastaDoSistema\\Utilitarios\\Zebra] |"),
        QStringLiteral("CÓDIGO DE BARRAS"), MsgInformacao);
    const bool aberto = Abre_Arquivo_Sistema(arquivoAtual);
    if (!aberto)
        ExibeMsg(QStringLiteral("Não foi possível abrir o arquivo ") + arquivoAtual
                + QStringLiteral(" com o programa de textos do sistema."),
            titulo, MsgErro);
    // The remote sending does not depend on the local program having opened the file, and unlike
    // the other two callers this one passes a default Decimal as the value.
    Envia_Etiquetas_Remoto(arquivoAtual, pedido, Decimal());
    return aberto;
}

// The entry "03 - 3 Carreiras,  33mm Larg. X 22mm Alt. - Simples" becomes "03_3 Carreiras, ...",
// then loses its first blank and is cut at the comma, leaving "03_3Carreiras". The cut also drops
// the "/" of entries such as "Roupas/Calçados", which would otherwise act as a folder separator in
// the path.
QString Nome_Copia_Remota_Etiqueta(const QString& textoModelo, const QString& textoImpressora, int quantidade)
{
    QString m = textoModelo;
    int i = m.indexOf(QStringLiteral(" - "));
    if (i >= 0)
        m.replace(i, 3, QStringLiteral("_"));
    i = m.indexOf(QLatin1Char(' '));
    if (i >= 0)
        m.remove(i, 1);
    i = m.indexOf(QLatin1Char(','));
    if (i >= 0)
        m.truncate(i);
    QString p = textoImpressora;
    i = p.indexOf(QStringLiteral(" - "));
    if (i >= 0)
        p.replace(i, 3, QStringLiteral("_"));
    i = p.indexOf(QLatin1Char(' '));
    // The blank is replaced and not removed, unlike in the model's text, so the two words of the
    // printer's entry stay apart.
    if (i >= 0)
        p[i] = QLatin1Char('_');
    return QStringLiteral("Etiq_Mod_") + m + QStringLiteral("_Impres_") + p + QStringLiteral("_Qtde_") + QString::number(quantidade)
        + QLatin1Char('_') + plataforma::agora().toString(QStringLiteral("dd_MM_yyyy_hh.mm.ss")) + QStringLiteral("Hs.TXT");
}

void Envia_Etiquetas_Remoto(const QString& arquivo, const PedidoEtiquetas& pedido, const Decimal& valor)
{
    if (sessao().sInstalacaoRemota != QLatin1String("OK"))
        return;
    const QString pasta = QDir(sessao().sPastaSistema).filePath(QStringLiteral("Etiquetas"));
    QDir().mkpath(pasta);
    // The name contains the time, so it is built once; the copy, the check and the upload must all
    // use this same path.
    const QString copia
        = QDir(pasta).filePath(Nome_Copia_Remota_Etiqueta(pedido.textoModelo, pedido.textoImpressora, pedido.quantidade));
    const QString detalhes = QStringLiteral("O sistema não conseguiu enviar os dados para o servidor (upload).||Contate "
                                            "o suporte e mostre essa mensagem.||ERRO: ");
    // QFile::copy does not overwrite, so a file already under this name, possible within the same
    // second, would make the copy fail.
    QFile::remove(copia);
    QFile origem(arquivo);
    // A failed copy is told but does not return; the existence check below decides whether there
    // is a file to upload.
    if (!origem.copy(copia))
        ExibeMsg(QStringLiteral("Não foi possível upload da impressão remota.||MSG-30102023172601"), kTituloRemoto,
            MsgAviso, 16, {}, {}, {}, {}, QStringLiteral("Arial"), detalhes + origem.errorString());
    // Holds the calling thread for one second before the copy is looked for, so every generation,
    // printing or opening on a remote installation takes at least that long.
    QThread::sleep(1);
    if (!QFile::exists(copia)) {
        ExibeMsg(QStringLiteral("Não foi possível upload da impressão remota.||MSG-30102023172602"), kTituloRemoto,
            MsgAviso, 16, {}, {}, {}, {}, QStringLiteral("Arial"),
            detalhes + QStringLiteral("Sistema não encontrou o arquivo após tentar copiar para o caminho: ") + copia);
        return;
    }
    if (Envia_Impressao_Remota(Somente_Digitos(Le_Config(QStringLiteral("TXT"), QStringLiteral("EMPRESA-CGC"))),
            QStringLiteral("ETIQUETA"), QStringLiteral("ETIQUETA"), valor, copia, QStringLiteral("ETIQUETA")))
        ExibeMsg(QStringLiteral("Seu documento acaba de|ser enviado para o QuoPrint,|clique OK para visualizar."),
            kTituloRemoto, MsgInformacao);
}

void Apaga_Arquivos_Etiquetas()
{
    const QString pasta = QDir(sessao().sPastaSistema).filePath(QStringLiteral("Dados"));
    if (!QDir(pasta).exists())
        return;
    // Template files are "<prefix><model>_<user>_<time>.prn": only this user's go.
    const QString usuario = Parte_Usuario_Etiqueta();
    Apaga_Arquivos_Pasta(pasta, QStringLiteral("Etiq_ZD220_??_") + usuario + QStringLiteral("_*"));
    Apaga_Arquivos_Pasta(pasta, QStringLiteral("Etiq_GC420_??_") + usuario + QStringLiteral("_*"));
    // The fixed layout files have no user part in their names, so this pattern takes them whoever
    // generated them.
    Apaga_Arquivos_Pasta(pasta, QStringLiteral("Etiq_TLP2844_*"));
}

} // namespace pellurix
